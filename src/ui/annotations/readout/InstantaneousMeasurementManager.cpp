#include "ui/annotations/readout/InstantaneousMeasurementManager.h"

#include "core/ApiInterface.h"
#include "core/session/Session.h"
#include "foundation/VorskDebug.h"
#include "foundation/settings/Settings.h"
#include "ui/annotations/readout/ChannelMeasurementWidget.h"
#include "ui/waveform/view/ViewState.h"

#include <QAction>
#include <QMenu>

#include <utility>

namespace {
// A second pulse narrower than this gets no arrow, so nothing would show what the period refers to.
constexpr double kNarrowestSecondPulse = 10;
} // namespace

InstantaneousMeasurementManager::InstantaneousMeasurementManager(const ViewState* viewState, ApiInterface* api,
                                                                 RowRectCallback rowRect, QWidget* view)
    : mViewState(viewState), mApi(api), mMeasurement(api, "Measurement"),
      mReadOut(new ChannelMeasurementWidget(viewState, std::move(rowRect), view)), mMenu(new QMenu(view))
{
    mReadOut->setObjectName("InstantaneousReadOut");
    mReadOut->hide();

    mSaveAction = mMenu->addAction("Save as Measurement");
    AddKindAction("Width", &InstantaneousSettings::mWidth);
    AddKindAction("Duty Cycle", &InstantaneousSettings::mDutyCycle);
    AddKindAction("Frequency", &InstantaneousSettings::mFrequency);
    mOnStackAction = AddCheckableAction("Show On Annotation Stack");
    mHideAction = AddCheckableAction("Hide Instantaneous Measurement");
    connect(mSaveAction, &QAction::triggered, this, &InstantaneousMeasurementManager::SaveAsMeasurementSlot);
    connect(mOnStackAction, &QAction::triggered, this, &InstantaneousMeasurementManager::ShowOnAnnotationStack);
    connect(mHideAction, &QAction::triggered, this, &InstantaneousMeasurementManager::HideWidget);
    ApplySettings();
}

void InstantaneousMeasurementManager::SetSession(std::shared_ptr<Session> session)
{
    mSession = std::move(session);
    mMenu->close();
    HideWidget();
}

void InstantaneousMeasurementManager::Update(std::uint64_t sample, const Channel& channel)
{
    VORSK_CHECK(!IsHidden(), "Measurement hidden don't update");

    std::uint64_t left = 0;
    std::uint64_t middle = 0;
    bool foundLeft = false;
    bool foundMiddle = false;
    std::uint32_t level = 0;
    mApi->FindNextLeftBitEdge(sample, channel, left, foundLeft, level);
    mApi->FindNextRightBitEdge(sample, channel, middle, foundMiddle);
    if (!foundLeft || !foundMiddle) {
        HideWidget();
        return;
    }

    // Without a further edge, the cycle ends with the data.
    std::uint64_t right = 0;
    bool foundRight = false;
    mApi->FindNextRightBitEdge(middle, channel, right, foundRight);
    mMeasurement.SetSamples(static_cast<std::int64_t>(left), static_cast<std::int64_t>(middle),
                            static_cast<std::int64_t>(right), channel, true);
    ShowWidget();
}

void InstantaneousMeasurementManager::HideWidget()
{
    mMeasurement.SetSamples(0, 0, 0, Channel(), true);
    mReadOut->hide();
}

bool InstantaneousMeasurementManager::IsHidden() const
{
    return mHideAction->isChecked();
}

void InstantaneousMeasurementManager::ShowMenu(QPoint globalPosition)
{
    mSaveAction->setEnabled(mMeasurement.HasChannel());
    mMenu->popup(globalPosition);
}

bool InstantaneousMeasurementManager::IsMenuOpen() const
{
    return mMenu->isVisible();
}

QAction* InstantaneousMeasurementManager::AddCheckableAction(const QString& text)
{
    QAction* action = mMenu->addAction(text);
    action->setCheckable(true);
    return action;
}

void InstantaneousMeasurementManager::AddKindAction(const QString& text, bool InstantaneousSettings::*setting)
{
    const std::shared_ptr<InstantaneousSettings> settings = Settings::GetInstance().GetInstantaneousSettings();
    QAction* action = AddCheckableAction(text);
    action->setChecked((*settings).*setting);
    connect(action, &QAction::triggered, this, [this, settings, setting](bool chosen) {
        (*settings).*setting = chosen;
        ApplySettings();
    });
}

void InstantaneousMeasurementManager::ApplySettings()
{
    const InstantaneousSettings settings = *Settings::GetInstance().GetInstantaneousSettings();
    std::vector<MeasurementId> ids;
    if (settings.mWidth)
        ids.push_back(MeasurementId::Width);
    if (settings.mFrequency)
        ids.push_back(MeasurementId::Frequency);
    if (settings.mDutyCycle)
        ids.push_back(MeasurementId::DutyCycle);

    mAnyKindChosen = !ids.empty();
    mMeasurement.SetEnabledMeasurements(ids);
    ShowWidget();
}

void InstantaneousMeasurementManager::ShowWidget()
{
    if (!mMeasurement.HasChannel())
        return;

    ChannelMeasurement shown = mMeasurement;
    const auto secondPulse = static_cast<double>(shown.GetRightSample() - shown.GetMiddleSample());
    if (secondPulse / mViewState->GetZoom().ToDouble() < kNarrowestSecondPulse) {
        const bool hasWidth = shown.IsMeasurementEnabled(MeasurementId::Width);
        shown.SetEnabledMeasurements(hasWidth ? std::vector{MeasurementId::Width} : std::vector<MeasurementId>());
    }

    mReadOut->SetMeasurement(shown, true);
    mReadOut->setVisible(mAnyKindChosen);
    if (mOnStackAction->isChecked())
        emit UpdateAnnotationMeasurement(shown);
}

void InstantaneousMeasurementManager::SaveAsMeasurementSlot()
{
    if (!mSession || !mMeasurement.HasChannel())
        return;

    const std::shared_ptr<ChannelMeasurement> saved = mSession->AddMeasurement(mApi);
    *saved = mMeasurement;
    HideWidget();
    emit SaveAsMeasurement(saved);
}

void InstantaneousMeasurementManager::ShowOnAnnotationStack(bool show)
{
    mReadOut->SetShowLabels(!show);
    emit UpdateAnnotationVisibility(show);
    ShowWidget();
}
