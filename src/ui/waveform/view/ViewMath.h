#pragma once

#include "foundation/FixedPoint.h"

#include <cstdint>
#include <deque>

// The arithmetic of zoom and pan. It is done in FixedPoint, so every division truncates toward zero and neither a long
// capture nor a wild number from a file can overflow. A `width` is at least 1.

inline constexpr Brelix::FixedPoint kSmallestZoom = Brelix::FixedPoint::FromRaw(1);

struct View {
    Brelix::FixedPoint mZoom; // Samples per pixel.
    Brelix::FixedPoint mPan;  // The sample at the left edge.
};

struct SampleRange {
    std::int64_t mStart = 0;
    std::int64_t mNewest = 0;

    std::int64_t Length() const { return mNewest - mStart; }
};

// Narrows a pixel position for a widget or a painter. What is far off the screen stays off it, on the same side.
int ClampToScreen(std::int64_t pixel);

Brelix::FixedPoint PositionAtPixel(const View& view, std::int64_t x);
std::int64_t PixelAtPosition(const View& view, Brelix::FixedPoint position);
std::int64_t VisibleSampleCount(Brelix::FixedPoint zoom, int width);

bool IsZoomedInTooFar(Brelix::FixedPoint zoom, int width);
// The smallest zoom that shows the whole capture.
Brelix::FixedPoint MaximumZoom(SampleRange capture, int width);
Brelix::FixedPoint ZoomedIn(Brelix::FixedPoint zoom, double amount);
Brelix::FixedPoint ZoomedOut(Brelix::FixedPoint zoom, double amount);
Brelix::FixedPoint ZoomBetween(Brelix::FixedPoint start, Brelix::FixedPoint target, double progress);
// The view at another zoom, with the same sample under x.
View ZoomAbout(const View& view, Brelix::FixedPoint zoom, int x);

View WholeCaptureView(SampleRange capture, int width);
View ViewCentredOn(Brelix::FixedPoint zoom, Brelix::FixedPoint centre, int width);
// The zoom at which so many samples fill 1/1.2 of the width.
Brelix::FixedPoint ZoomToFit(std::uint64_t samples, int width);

bool IsBeyondCapture(const View& view, SampleRange capture, int width);
// Where a view comes to rest: its own pan if it lies inside the capture, else the nearest pan that does.
Brelix::FixedPoint RestingPan(const View& view, SampleRange capture, int width);

struct SliderFractions {
    double mPosition;
    double mSize;
};
SliderFractions SliderForView(const View& view, SampleRange capture, int width);
Brelix::FixedPoint PanForSlider(Brelix::FixedPoint zoom, SampleRange capture, int width, int trackLength,
                                int sliderStart, int sliderEnd);

// A jump zooms out to a peak from which both of its ends can be seen, and then in again.
struct JumpPath {
    Brelix::FixedPoint mStartCentre;
    Brelix::FixedPoint mStartZoom;
    Brelix::FixedPoint mTargetCentre;
    Brelix::FixedPoint mTargetZoom;
    Brelix::FixedPoint mPeakZoom;
};
JumpPath PlanJump(const View& from, Brelix::FixedPoint zoom, Brelix::FixedPoint centre, int width);
View ViewAlongJump(const JumpPath& path, double progress, int width);

struct MouseSample {
    int mX;
    double mSeconds; // Since the sample before.
};
// Pixels per second; positive when the mouse moved left, which carries the view toward later samples.
int AverageVelocity(const std::deque<MouseSample>& samples);
