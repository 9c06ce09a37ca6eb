// The animated changes of the view: zoom and pan steps, jumps, and the bounce back into the capture.

#include "ui/waveform/view/ViewState.h"

#include "foundation/VorskDebug.h"
#include "foundation/settings/Settings.h"

#include <algorithm>
#include <utility>

using Brelix::FixedPoint;

namespace {

constexpr int kStepMilliseconds = 250;
constexpr int kJumpMilliseconds = 750;

void Restart(QPropertyAnimation& animation, int milliseconds, QEasingCurve::Type easing)
{
    animation.stop();
    animation.setDuration(milliseconds);
    animation.setStartValue(0.0);
    animation.setEndValue(1.0);
    animation.setEasingCurve(easing);
    animation.start();
}

} // namespace

void ViewState::StopAllMotion()
{
    StopScroll();
    mZoomAnimation.stop();
    mPanAnimation.stop();
    mJumpAnimation.stop();
    mZoomAnimating = mPanAnimating = mJumpAnimating = false;
    mMouseTicker.stop();
    mMouseDown = false;
    mLastX = 0;
}

void ViewState::ZoomIn(int x, double amount)
{
    VORSK_CHECK(mSession, "ZoomIn Called in ViewState on a null session!");
    if (mJumpAnimating)
        return;
    mLastX = x;
    // Steps that come faster than they are animated compound.
    const FixedPoint target = ZoomedIn(mZoomAnimating ? mZoomTarget : mView.mZoom, amount);
    if (!IsZoomedInTooFar(target, GetGraphWidth()))
        ZoomTowards(target);
}

void ViewState::ZoomOut(int x, double amount)
{
    VORSK_CHECK(mSession, "ZoomOut called on ViewState with a null Session!");
    if (mJumpAnimating)
        return;
    mLastX = x;
    if (ShowsMoreThanCapture())
        return;
    const FixedPoint zoom = mZoomAnimating ? mZoomTarget : mView.mZoom;
    // At the deepest zooms a touchpad's small steps would be truncated to nothing.
    const FixedPoint target = std::max(ZoomedOut(zoom, amount), zoom + kSmallestZoom);
    ZoomTowards(std::min(target, MaximumZoom(GetCaptureRange(), GetGraphWidth())));
}

void ViewState::ZoomTo(int x, FixedPoint zoom)
{
    if (!mSession || mJumpAnimating || mZoomAnimating)
        return;
    mLastX = x;
    ZoomTowards(std::min(zoom, MaximumZoom(GetCaptureRange(), GetGraphWidth())));
}

bool ViewState::ShowsMoreThanCapture() const
{
    return GetCaptureRange().Length() < VisibleSampleCount(mView.mZoom, GetGraphWidth());
}

void ViewState::ZoomTowards(FixedPoint target)
{
    mZoomStart = mView.mZoom;
    mZoomTarget = std::max(target, kSmallestZoom);

    const bool flinging = mScrollTicker.isActive();
    if (!flinging && Settings::GetInstance().GetAnimateZoom()) {
        mZoomAnimating = true;
        Restart(mZoomAnimation, kStepMilliseconds, QEasingCurve::OutCubic);
        return;
    }
    mView = ZoomAbout(mView, mZoomTarget, mLastX);
    // A fling tells the clients at its next step.
    if (!flinging)
        UpdateClients();
}

void ViewState::setZoomProgress(double progress)
{
    mZoomProgress = progress;
    VORSK_CHECK(mSession, "SetZoomProgress called on ViewState with a null Session!");
    if (progress == 0)
        return;
    if (!mZoomAnimating || mJumpAnimating) {
        mZoomAnimation.stop();
        mZoomAnimating = false;
        return;
    }

    mView = ZoomAbout(mView, ZoomBetween(mZoomStart, mZoomTarget, progress), mLastX);
    if (progress == 1) {
        mZoomAnimating = false;
        Cleanup();
    }
    UpdateClients();
}

void ViewState::PanLeft(int pixels)
{
    VORSK_CHECK(mSession, "PanLeft Called on ViewState with a null session");
    PanBy(-std::int64_t{pixels});
}

void ViewState::PanRight(int pixels)
{
    VORSK_CHECK(mSession, "PanRight Called on ViewState with a null session");
    PanBy(pixels);
}

void ViewState::PanBy(std::int64_t pixels)
{
    if (mJumpAnimating)
        return;
    const std::int64_t stillToGo = mPanAnimating ? mPanAnimationPixels - mPanAnimationApplied : 0;
    StartPanAnimation(stillToGo + pixels, QEasingCurve::OutCubic);
}

void ViewState::StartPanAnimation(std::int64_t pixels, QEasingCurve::Type easing)
{
    mPanAnimationPixels = pixels;
    mPanAnimationApplied = 0;
    mPanAnimating = true;
    Restart(mPanAnimation, kStepMilliseconds, easing);
}

void ViewState::setPanProgress(double progress)
{
    mPanProgress = progress;
    VORSK_CHECK(mSession, "setPanProgress called on ViewState with a null Session!");
    if (progress == 0)
        return;
    if (!mPanAnimating || mJumpAnimating) {
        mPanAnimation.stop();
        mPanAnimating = false;
        return;
    }

    // Whole pixels only, so that the rows shift by exact columns and do not shimmer.
    const auto moved = static_cast<std::int64_t>(static_cast<double>(mPanAnimationPixels) * progress);
    mView.mPan = PositionAtPixel(mView, moved - mPanAnimationApplied);
    mPanAnimationApplied = moved;
    if (progress == 1) {
        mPanAnimating = false;
        Cleanup();
    }
    UpdateClients();
}

void ViewState::Cleanup()
{
    VORSK_CHECK(mSession, "Cleanup called on ViewState with a null session");
    if (IsAnimating() || mMouseDown)
        return;

    // The bounce covers the whole pixels, and its last step comes back here for the rest.
    const FixedPoint rest = RestingPan(mView, GetCaptureRange(), GetGraphWidth());
    if (const std::int64_t pixels = PixelAtPosition(mView, rest); pixels != 0)
        StartPanAnimation(pixels, QEasingCurve::OutBack);
    else
        mView.mPan = rest;
}

void ViewState::Jump(FixedPoint zoom, FixedPoint centre)
{
    VORSK_CHECK(mSession, "Jump3 Called on ViewState with a null session");
    if (mJumpAnimating)
        return;
    StopScroll();
    if (IsZoomedInTooFar(zoom, GetGraphWidth()))
        return;
    mJumpPath = PlanJump(mView, zoom, centre, GetGraphWidth());
    mJumpAnimating = true;
    Restart(mJumpAnimation, kJumpMilliseconds, QEasingCurve::InOutCubic);
}

void ViewState::Jump(std::uint64_t first, std::uint64_t last)
{
    VORSK_CHECK(mSession, "Jump2 Called on ViewState with a null session");
    // A bookmarked view may begin before sample 0. Unsigned arithmetic carries such a start through unharmed.
    const std::uint64_t samples = last - first;
    Jump(ZoomToFit(samples, GetGraphWidth()), FixedPoint(static_cast<std::int64_t>(first + samples / 2)));
}

void ViewState::Jump(std::uint64_t sample)
{
    VORSK_CHECK(mSession, "Jump Called on ViewState with a null session");
    const SampleRange capture = GetCaptureRange();
    if (std::cmp_less(sample, capture.mStart) || std::cmp_greater(sample, capture.mNewest)) {
        using Printable = unsigned long long;
        VORSK_LOG("Jump out of bounds. dest: %llu. start: %llu. end: %llu", Printable(sample),
                  Printable(capture.mStart), Printable(capture.mNewest));
        return;
    }
    Jump(mView.mZoom, FixedPoint(sample));
}

void ViewState::setJumpProgress(double progress)
{
    VORSK_CHECK(mSession, "SetJumpProgress called on ViewState with a null Session!");
    if (!mJumpAnimating) {
        mJumpAnimation.stop();
        return;
    }

    mJumpProgress = progress;
    mView = ViewAlongJump(mJumpPath, progress, GetGraphWidth());
    if (progress == 1) {
        mJumpAnimating = false;
        Cleanup();
    }
    UpdateClients();
}
