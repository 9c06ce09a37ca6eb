// Dragging the view with the mouse, and the fling that carries a fast drag on.

#include "ui/waveform/view/ViewState.h"

#include "foundation/VorskDebug.h"

#include <QTimerEvent>

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kTickMilliseconds = 16;
constexpr std::size_t kMouseSamplesKept = 3;
constexpr double kClickZoomAmount = 2.0;

constexpr int kFlingMilliseconds = 3000;
constexpr int kSlowestFlingStart = 10; // Pixels per second.
constexpr double kSlowestFling = 1.0;
constexpr double kBrakeBeyondCapture = 0.7; // Per tick.

} // namespace

void ViewState::LeftMouseDown(int x, bool singleClickZoomEnabled)
{
    if (!mSession)
        return;
    // A press that catches a moving view only stops it.
    if (mScrollTicker.isActive() || mPanAnimating || mJumpAnimating || !singleClickZoomEnabled)
        mSuppressClickZoom = true;
    mPanAnimating = mJumpAnimating = false;
    StopScroll();

    mMouseDown = true;
    mLastX = mMouseDownX = x;
    mMouseSamples.clear();
    if (mMouseTicker.isActive())
        VORSK_LOG("Starting mouse move timer when its not zero");
    mMouseTicker.start(kTickMilliseconds, this);
    mMouseTimer.Start();
}

void ViewState::MouseMove(int x)
{
    if (!mSession || !mMouseDown)
        return;
    mView.mPan = PositionAtPixel(mView, mLastX - x);
    mLastX = x;
    UpdateClients();
}

void ViewState::LeftMouseUp(int x, bool zoomOnClick)
{
    if (!mSession)
        return;
    if (mMouseDown) {
        MouseMove(x);
        mMouseDown = false;
        mMouseTicker.stop();
        if (const int velocity = GetAverageMouseVelocity(); std::abs(velocity) < kSlowestFlingStart)
            Cleanup();
        else
            StartScroll(velocity);
        if (zoomOnClick && x == mMouseDownX && !mSuppressClickZoom)
            ZoomIn(x, kClickZoomAmount);
    }
    mSuppressClickZoom = false;
}

void ViewState::RightMouseUp(int /*x*/, bool /*zoomOnClick*/)
{
    if (mSession)
        mSuppressClickZoom = false;
}

void ViewState::timerEvent(QTimerEvent* event)
{
    VORSK_CHECK(mSession, "view state timer called on a null session");
    if (event->timerId() == mMouseTicker.timerId())
        SampleMouse();
    else if (event->timerId() == mScrollTicker.timerId())
        StepScroll();
}

void ViewState::SampleMouse()
{
    mMouseSamples.push_back({mLastX, mMouseTimer.GetLapSeconds()});
    if (mMouseSamples.size() > kMouseSamplesKept)
        mMouseSamples.pop_front();
}

int ViewState::GetAverageMouseVelocity()
{
    const int velocity = AverageVelocity(mMouseSamples);
    mMouseSamples.clear();
    return velocity;
}

void ViewState::StartScroll(int pixelsPerSecond)
{
    VORSK_CHECK(mSession, "StartScroll Called on ViewState with a null session");
    StopScroll();
    mScrollVelocity = pixelsPerSecond;
    mScrollRemainder = 0;
    mSpeedProgress = 1;
    mScrollTicker.start(kTickMilliseconds, Qt::PreciseTimer, this);
    mScrollTimer.Start();

    mSpeedAnimation.setDuration(kFlingMilliseconds);
    mSpeedAnimation.setStartValue(1.0);
    mSpeedAnimation.setEndValue(0.0);
    mSpeedAnimation.setEasingCurve(QEasingCurve::InQuad);
    mSpeedAnimation.start();
}

void ViewState::setSpeedProgress(double progress)
{
    VORSK_CHECK(mSession, "SetSpeedProgress Called on ViewState with a null session");
    mSpeedProgress = progress;
}

void ViewState::StepScroll()
{
    const double seconds = mScrollTimer.GetLapSeconds();
    if (mSpeedProgress != 0) {
        double pixels = 0;
        mScrollRemainder = std::modf(mSpeedProgress * mScrollVelocity * seconds + mScrollRemainder, &pixels);
        mView.mPan = PositionAtPixel(mView, static_cast<std::int64_t>(pixels));
        UpdateClients();
        if (IsBeyondCapture(mView, GetCaptureRange(), GetGraphWidth()))
            mScrollVelocity *= kBrakeBeyondCapture;
    }
    if (mSpeedProgress == 0 || std::abs(mScrollVelocity) < kSlowestFling) {
        StopScroll();
        Cleanup();
    }
}

void ViewState::StopScroll()
{
    mScrollTicker.stop();
    mSpeedAnimation.stop();
}
