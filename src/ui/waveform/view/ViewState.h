#pragma once

#include "foundation/FixedPoint.h"
#include "foundation/HighResolutionTimer.h"
#include "ui/waveform/view/ViewMath.h"

#include <QBasicTimer>
#include <QObject>
#include <QPropertyAnimation>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class ApiInterface;
class GraphDecoration;
class Session;

// The one source of truth for which part of a capture is on the screen: the zoom (samples per pixel) and the pan
// (the sample at the graph's left edge), with every animation and gesture that changes them. GUI thread only.
//
// An `x` is a pixel offset from the graph's left edge, except in PixelToSample. While a session is set, the zoom is
// above zero. UpdateClients, SetPanFromSlider and the animated requests need a session; the mouse operations and
// DelayedUpdateSlot do nothing without one.
class ViewState : public QObject {
    Q_OBJECT
    Q_PROPERTY(double zoomProgress READ zoomProgress WRITE setZoomProgress)
    Q_PROPERTY(double panProgress READ panProgress WRITE setPanProgress)
    Q_PROPERTY(double speedProgress READ speedProgress WRITE setSpeedProgress)
    Q_PROPERTY(double jumpProgress READ jumpProgress WRITE setJumpProgress)

public:
    using Client = std::function<void()>;

    ViewState(std::function<int()> getGraphWidth, std::function<int()> getGraphLeftX, ApiInterface* api);
    ~ViewState() override;

    void AddClient(Client client);
    void AddChannelClient(Client client);
    void ClearChannelClients();
    void AddDecorationClient(GraphDecoration* decoration, Client client);
    void RemoveDecorationClient(GraphDecoration* decoration);
    void SetAfterUpdateCallback(std::function<void(bool)> callback);

    // Calls the general, channel and decoration clients, then the after-update callback, which alone gets `flag`.
    void UpdateClients(bool flag = false);

    // Stops all motion, leaves the view in the session shown so far and takes that of `session` (may be null), which
    // must be the core's active one. Notifies nobody: follow it with DelayedUpdateSlot(true) once the rows are laid
    // out.
    void SetSession(std::shared_ptr<Session> session);

    // Takes the session's saved view or, if it was never shown, the first view that the preferences ask for.
    void InitZoomLocation();

    Brelix::FixedPoint GetZoom() const { return mView.mZoom; }
    Brelix::FixedPoint GetPan() const { return mView.mPan; }
    void GetVisibleRange(std::int64_t& first, std::int64_t& last) const;
    SampleRange GetCaptureRange() const;
    // The window x of the graph's left and right edges.
    void GetGraphBounds(int& left, int& right) const;

    // `x` is in the coordinates of the capture view.
    std::int64_t PixelToSample(int x) const;
    // The offset from the graph's left edge. It can be far outside the range of int: see ClampToScreen.
    std::int64_t SampleToPixel(std::int64_t sample) const;
    std::uint64_t SampleSpanToPixels(std::uint64_t a, std::uint64_t b) const;

    // Fractions of the capture; always finite, but outside 0..1 when the view is outside the data.
    void GetSliderPositionAndSize(double& position, double& size) const;
    void SetPanFromSlider(int trackLength, int sliderStart, int sliderEnd);

    // Seconds relative to the trigger.
    void GetTimeAtPixel(int x, double& leftTime, double& timeAtX, double& secondsPerPixel) const;

    // Zoom by the factor 1 + amount, keeping the sample under x in place.
    void ZoomIn(int x, double amount);
    void ZoomOut(int x, double amount);
    void ZoomTo(int x, Brelix::FixedPoint zoom);

    void PanLeft(int pixels);
    void PanRight(int pixels);

    void Jump(Brelix::FixedPoint zoom, Brelix::FixedPoint centre);
    // Centres the range, with a margin on both sides.
    void Jump(std::uint64_t first, std::uint64_t last);
    // Centres the sample at the current zoom; a sample outside the capture is ignored.
    void Jump(std::uint64_t sample);

    void LeftMouseDown(int x, bool singleClickZoomEnabled);
    void MouseMove(int x);
    void LeftMouseUp(int x, bool zoomOnClick);
    void RightMouseUp(int x, bool zoomOnClick);

    // True while a zoom, pan, bounce-back or jump is under way.
    bool IsAnimating() const { return mZoomAnimating || mPanAnimating || mJumpAnimating; }

public slots:
    // For queued connections, so that the clients see the widgets' new geometry. `init` also runs InitZoomLocation.
    void DelayedUpdateSlot(bool init);
    void DelayedUpdateSlot();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    double zoomProgress() const { return mZoomProgress; }
    double panProgress() const { return mPanProgress; }
    double speedProgress() const { return mSpeedProgress; }
    double jumpProgress() const { return mJumpProgress; }
    void setZoomProgress(double progress);
    void setPanProgress(double progress);
    void setSpeedProgress(double progress);
    void setJumpProgress(double progress);

    int GetGraphLeftX() const;
    int GetGraphWidth() const;
    View ChooseFirstView() const;

    void StopAllMotion();
    bool ShowsMoreThanCapture() const;
    void ZoomTowards(Brelix::FixedPoint target);
    void PanBy(std::int64_t pixels);
    void StartPanAnimation(std::int64_t pixels, QEasingCurve::Type easing);
    void Cleanup();

    void SampleMouse();
    int GetAverageMouseVelocity();
    void StartScroll(int pixelsPerSecond);
    void StepScroll();
    void StopScroll();

    std::shared_ptr<Session> mSession;
    ApiInterface* mApi;
    std::function<int()> mGetGraphWidth;
    std::function<int()> mGetGraphLeftX;
    View mView;
    std::uint32_t mSampleRate = 0;
    std::uint64_t mTriggerSample = 0;

    std::vector<Client> mClients;
    std::vector<Client> mChannelClients;
    std::map<GraphDecoration*, Client> mDecorationClients;
    std::function<void(bool)> mAfterUpdateCallback;

    QPropertyAnimation mZoomAnimation;
    bool mZoomAnimating = false;
    double mZoomProgress = 0;
    Brelix::FixedPoint mZoomStart;
    Brelix::FixedPoint mZoomTarget;

    QPropertyAnimation mPanAnimation;
    bool mPanAnimating = false;
    double mPanProgress = 0;
    std::int64_t mPanAnimationPixels = 0;
    std::int64_t mPanAnimationApplied = 0;

    QPropertyAnimation mJumpAnimation;
    bool mJumpAnimating = false;
    double mJumpProgress = 0;
    JumpPath mJumpPath;

    QPropertyAnimation mSpeedAnimation;
    QBasicTimer mScrollTicker; // Active exactly while a fling runs.
    HighResolutionTimer mScrollTimer;
    double mSpeedProgress = 0;
    double mScrollVelocity = 0;
    double mScrollRemainder = 0;

    QBasicTimer mMouseTicker;
    HighResolutionTimer mMouseTimer;
    std::deque<MouseSample> mMouseSamples;
    bool mMouseDown = false;
    bool mSuppressClickZoom = false;
    int mMouseDownX = 0;
    int mLastX = 0; // Of a drag, and also the anchor of a zoom.
};
