#include "ui/waveform/view/ViewMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

using Brelix::FixedPoint;

namespace {

constexpr int kFewestVisibleSamples = 5;

// Wider than any desktop, and still within what a widget's geometry and the painter can hold.
constexpr std::int64_t kScreenLimit = 1 << 20;

// Unlike a product of two FixedPoint values, this keeps all the digits of the factor.
FixedPoint Scaled(FixedPoint value, double factor)
{
    return FixedPoint(value.ToDouble() * factor);
}

FixedPoint CentreOf(const View& view, int width)
{
    return PositionAtPixel(view, width / 2);
}

} // namespace

int ClampToScreen(std::int64_t pixel)
{
    return static_cast<int>(std::clamp(pixel, -kScreenLimit, kScreenLimit));
}

FixedPoint PositionAtPixel(const View& view, std::int64_t x)
{
    return view.mPan + view.mZoom * x;
}

std::int64_t PixelAtPosition(const View& view, FixedPoint position)
{
    return ((position - view.mPan) / view.mZoom).WholePart();
}

std::int64_t VisibleSampleCount(FixedPoint zoom, int width)
{
    return (zoom * width).WholePart();
}

bool IsZoomedInTooFar(FixedPoint zoom, int width)
{
    return VisibleSampleCount(zoom, width) < kFewestVisibleSamples;
}

FixedPoint MaximumZoom(SampleRange capture, int width)
{
    const FixedPoint roundedUp = (FixedPoint(capture.Length()) + FixedPoint::FromRaw(width - 1)) / width;
    return std::max(roundedUp, kSmallestZoom);
}

FixedPoint ZoomedIn(FixedPoint zoom, double amount)
{
    return zoom / FixedPoint(1 + amount);
}

FixedPoint ZoomedOut(FixedPoint zoom, double amount)
{
    return zoom * FixedPoint(1 + amount);
}

FixedPoint ZoomBetween(FixedPoint start, FixedPoint target, double progress)
{
    return start + (target - start) * FixedPoint(progress);
}

View ZoomAbout(const View& view, FixedPoint zoom, int x)
{
    return {zoom, PositionAtPixel(view, x) - zoom * x};
}

View WholeCaptureView(SampleRange capture, int width)
{
    const std::int64_t wholeSamplesPerPixel = capture.Length() / width;
    return {wholeSamplesPerPixel > 0 ? FixedPoint(wholeSamplesPerPixel) : MaximumZoom(capture, width),
            FixedPoint(capture.mStart)};
}

View ViewCentredOn(FixedPoint zoom, FixedPoint centre, int width)
{
    return {zoom, centre - zoom * (width / 2)};
}

FixedPoint ZoomToFit(std::uint64_t samples, int width)
{
    return FixedPoint(static_cast<double>(samples) * 1.2) / width;
}

bool IsBeyondCapture(const View& view, SampleRange capture, int width)
{
    return view.mPan < FixedPoint(capture.mStart) || PositionAtPixel(view, width).WholePart() > capture.mNewest;
}

FixedPoint RestingPan(const View& view, SampleRange capture, int width)
{
    const FixedPoint start(capture.mStart);
    if (!IsBeyondCapture(view, capture, width))
        return view.mPan;
    if (view.mPan < start || capture.Length() <= VisibleSampleCount(view.mZoom, width))
        return start;
    return FixedPoint(capture.mNewest) - view.mZoom * width;
}

SliderFractions SliderForView(const View& view, SampleRange capture, int width)
{
    if (capture.Length() <= 0)
        return {0, 1};
    const FixedPoint span = view.mZoom * width;
    const double size = span.ToDouble() / static_cast<double>(capture.Length());
    const std::int64_t scrollable = capture.Length() - span.WholePart();
    if (view.mPan.WholePart() <= capture.mStart || scrollable <= 0)
        return {0, size};
    return {(view.mPan - FixedPoint(capture.mStart)).ToDouble() / static_cast<double>(scrollable), size};
}

FixedPoint PanForSlider(FixedPoint zoom, SampleRange capture, int width, int trackLength, int sliderStart,
                        int sliderEnd)
{
    if (sliderStart == 0)
        return FixedPoint(capture.mStart);
    if (sliderEnd == trackLength)
        return FixedPoint(capture.mNewest - VisibleSampleCount(zoom, width));

    const FixedPoint scrollable = FixedPoint(capture.Length()) - zoom * width;
    const double fraction = static_cast<double>(sliderStart) / (trackLength - sliderEnd + sliderStart);
    return scrollable * FixedPoint(fraction * 1000) / 1000 + FixedPoint(capture.mStart);
}

JumpPath PlanJump(const View& from, FixedPoint zoom, FixedPoint centre, int width)
{
    JumpPath path{.mStartCentre = CentreOf(from, width),
                  .mStartZoom = from.mZoom,
                  .mTargetCentre = centre,
                  .mTargetZoom = zoom,
                  .mPeakZoom = from.mZoom};

    const FixedPoint distance = std::max(centre - path.mStartCentre, path.mStartCentre - centre);
    const bool isShortHop = from.mZoom == zoom && distance < zoom * width;
    if (!isShortHop) {
        const FixedPoint span = distance + from.mZoom * (width / 2) + zoom * (width / 2);
        path.mPeakZoom = std::max((span + span * FixedPoint(0.2)) / width, kSmallestZoom);
    }
    return path;
}

View ViewAlongJump(const JumpPath& path, double progress, int width)
{
    // A double cannot hold every distance, so the arrival is not left to it.
    if (progress >= 1)
        return ViewCentredOn(path.mTargetZoom, path.mTargetCentre, width);

    const bool leaving = progress < 0.5;
    const FixedPoint nearestZoom = leaving ? path.mStartZoom : path.mTargetZoom;
    const double height = std::sqrt(leaving ? 2 * progress : 2 - 2 * progress);
    return ViewCentredOn(nearestZoom + Scaled(path.mPeakZoom - nearestZoom, height),
                         path.mStartCentre + Scaled(path.mTargetCentre - path.mStartCentre, progress), width);
}

int AverageVelocity(const std::deque<MouseSample>& samples)
{
    double sum = 0;
    int steps = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (samples[i].mSeconds > 0) {
            sum += (samples[i - 1].mX - samples[i].mX) / samples[i].mSeconds;
            ++steps;
        }
    }
    constexpr double kFastest = std::numeric_limits<int>::max();
    return steps == 0 ? 0 : static_cast<int>(std::clamp(sum / steps, -kFastest, kFastest));
}
