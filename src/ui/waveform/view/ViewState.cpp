#include "ui/waveform/view/ViewState.h"

#include "core/ApiInterface.h"
#include "core/session/Session.h"
#include "foundation/VorskDebug.h"
#include "foundation/settings/Settings.h"

#include <algorithm>

using Brelix::FixedPoint;

namespace {

constexpr FixedPoint kDefaultZoom(50);

// No capture comes near these. Beyond them the arithmetic saturates, and a view could never find its way back.
constexpr FixedPoint kLargestZoom(std::int64_t{1} << 38);
constexpr FixedPoint kEarliestPan(-(std::int64_t{1} << 46));

// A view that only a damaged file can hold counts as none.
bool IsUsableZoom(FixedPoint zoom)
{
    return zoom >= kSmallestZoom && zoom <= kLargestZoom;
}

bool HasSavedView(const Session& session)
{
    return IsUsableZoom(session.GetZoom()) && session.GetPan() >= kEarliestPan;
}

} // namespace

ViewState::ViewState(std::function<int()> getGraphWidth, std::function<int()> getGraphLeftX, ApiInterface* api)
    : mApi(api), mGetGraphWidth(std::move(getGraphWidth)), mGetGraphLeftX(std::move(getGraphLeftX)),
      mZoomAnimation(this, "zoomProgress", this), mPanAnimation(this, "panProgress", this),
      mJumpAnimation(this, "jumpProgress", this), mSpeedAnimation(this, "speedProgress", this)
{
    VORSK_CHECK(mGetGraphWidth, "must provide a get_screen_width function");
}

ViewState::~ViewState() = default;

void ViewState::AddClient(Client client)
{
    mClients.push_back(std::move(client));
}

void ViewState::AddChannelClient(Client client)
{
    mChannelClients.push_back(std::move(client));
}

void ViewState::ClearChannelClients()
{
    mChannelClients.clear();
}

void ViewState::AddDecorationClient(GraphDecoration* decoration, Client client)
{
    mDecorationClients[decoration] = std::move(client);
}

void ViewState::RemoveDecorationClient(GraphDecoration* decoration)
{
    mDecorationClients.erase(decoration);
}

void ViewState::SetAfterUpdateCallback(std::function<void(bool)> callback)
{
    mAfterUpdateCallback = std::move(callback);
}

void ViewState::UpdateClients(bool flag)
{
    VORSK_CHECK(mSession, "Someone called update clients on the view state when a null session was loaded");
    for (const Client& client : mClients)
        client();
    for (const Client& client : mChannelClients)
        client();
    for (const auto& [decoration, client] : mDecorationClients)
        client();
    if (mAfterUpdateCallback)
        mAfterUpdateCallback(flag);
}

void ViewState::DelayedUpdateSlot(bool init)
{
    if (!mSession)
        return;
    if (init)
        InitZoomLocation();
    UpdateClients();
}

void ViewState::DelayedUpdateSlot()
{
    DelayedUpdateSlot(false);
}

void ViewState::SetSession(std::shared_ptr<Session> session)
{
    StopAllMotion();
    if (mSession) {
        mSession->SetZoom(mView.mZoom);
        mSession->SetPan(mView.mPan);
    }

    mSession = std::move(session);
    if (!mSession)
        return;
    mView = HasSavedView(*mSession) ? View{mSession->GetZoom(), mSession->GetPan()} : View{kDefaultZoom, {}};
    mSampleRate = mApi->GetSampleRate();
    mTriggerSample = mApi->GetTriggerSample();
}

void ViewState::InitZoomLocation()
{
    if (mSession->GetPan() >= FixedPoint(mApi->GetDataSourceSamplesCollected() + 1))
        mSession->SetPan({});

    if (HasSavedView(*mSession)) {
        mView = {mSession->GetZoom(), mSession->GetPan()};
        return;
    }
    mView = ChooseFirstView();
    mSession->SetPan(mView.mPan);
    mSession->SetZoom(mView.mZoom);
}

View ViewState::ChooseFirstView() const
{
    const Settings& settings = Settings::GetInstance();
    const PostCaptureViewBehavior behavior = settings.GetPostCaptureViewBehavior();
    if (behavior == PostCaptureViewBehavior::WholeCapture)
        return WholeCaptureView(GetCaptureRange(), GetGraphWidth());

    const FixedPoint trigger(mTriggerSample);
    const FixedPoint previousZoom = settings.GetPreviousViewZoom();
    const bool hasPreviousView = IsUsableZoom(previousZoom);
    if (behavior == PostCaptureViewBehavior::PreviousView && hasPreviousView) {
        const FixedPoint pan = trigger + settings.GetPreviousViewOffset();
        const bool inCapture = pan >= FixedPoint() && pan < FixedPoint(mApi->GetEndingSample() + 1);
        return {previousZoom, inCapture ? pan : FixedPoint()};
    }

    // This is the default, so it also serves for a behaviour that the settings file has garbled.
    View view = ViewCentredOn(hasPreviousView ? previousZoom : kDefaultZoom, trigger, GetGraphWidth());
    if (view.mPan < FixedPoint())
        view.mPan = FixedPoint(mApi->GetStartingSample());
    return view;
}

void ViewState::GetVisibleRange(std::int64_t& first, std::int64_t& last) const
{
    first = mView.mPan.WholePart();
    last = PositionAtPixel(mView, GetGraphWidth()).WholePart();
}

void ViewState::GetGraphBounds(int& left, int& right) const
{
    left = GetGraphLeftX();
    right = left + mGetGraphWidth();
}

std::int64_t ViewState::PixelToSample(int x) const
{
    return PositionAtPixel(mView, x - GetGraphLeftX()).WholePart();
}

std::int64_t ViewState::SampleToPixel(std::int64_t sample) const
{
    return PixelAtPosition(mView, FixedPoint(sample));
}

std::uint64_t ViewState::SampleSpanToPixels(std::uint64_t a, std::uint64_t b) const
{
    return static_cast<std::uint64_t>((FixedPoint(std::max(a, b) - std::min(a, b)) / mView.mZoom).WholePart());
}

void ViewState::GetSliderPositionAndSize(double& position, double& size) const
{
    const SliderFractions slider = SliderForView(mView, GetCaptureRange(), GetGraphWidth());
    position = slider.mPosition;
    size = slider.mSize;
}

void ViewState::SetPanFromSlider(int trackLength, int sliderStart, int sliderEnd)
{
    VORSK_CHECK(mSession, "SetPanFromSlider in viewstate was called with a null session!");
    mView.mPan = PanForSlider(mView.mZoom, GetCaptureRange(), GetGraphWidth(), trackLength, sliderStart, sliderEnd);
    UpdateClients();
}

void ViewState::GetTimeAtPixel(int x, double& leftTime, double& timeAtX, double& secondsPerPixel) const
{
    const double rate = mSampleRate;
    const double zoom = mView.mZoom.ToDouble();
    const double left = (mView.mPan - FixedPoint(mApi->GetTriggerSample())).ToDouble();
    leftTime = left / rate;
    timeAtX = (x * zoom + left) / rate;
    secondsPerPixel = zoom / rate;
}

int ViewState::GetGraphLeftX() const
{
    return mGetGraphLeftX ? mGetGraphLeftX() : 0;
}

int ViewState::GetGraphWidth() const
{
    // A squeezed window can leave the graph no room at all.
    return std::max(mGetGraphWidth(), 1);
}

SampleRange ViewState::GetCaptureRange() const
{
    return {static_cast<std::int64_t>(mApi->GetStartingSample()),
            static_cast<std::int64_t>(mApi->GetDataSourceNewestSample())};
}
