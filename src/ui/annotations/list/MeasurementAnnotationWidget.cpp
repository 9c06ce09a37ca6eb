#include "ui/annotations/list/MeasurementAnnotationWidget.h"

#include "core/measurement/MeasurementKinds.h"
#include "core/session/Session.h"
#include "ui/widgets/ButtonMenu.h"
#include "ui/widgets/MenuPopover.h"
#include "ui/widgets/VorskStylableLabel.h"

#include <QAction>

namespace {
constexpr int kLineHeight = 20;
}

MeasurementAnnotationWidget::MeasurementAnnotationWidget(const std::shared_ptr<ChannelMeasurement>& measurement)
    : AnnotationWidget("annotations_stack/measurement_icon.png", measurement->GetName()), mMeasurement(measurement)
{
    for (const MeasurementKind& kind : kMeasurementKinds)
        mRows[kind.mId] = AddDetailLine(kLineHeight);
    connect(&mPendingTimer, &QTimer::timeout, this, &MeasurementAnnotationWidget::ContinueMeasuring);
    UpdateActiveWidgetText(*measurement);
    SetExpanded(measurement->IsExpanded());
}

void MeasurementAnnotationWidget::RemoveRecord(Session& session)
{
    session.RemoveMeasurement(mMeasurement);
}

void MeasurementAnnotationWidget::UpdateMeasurementSlot(std::int64_t leftSample, std::int64_t middleSample,
                                                        std::int64_t rightSample, const Channel& channel,
                                                        bool middleSampleValid)
{
    if (const auto measurement = mMeasurement.lock()) {
        measurement->SetSamples(leftSample, middleSample, rightSample, channel, middleSampleValid);
        UpdateActiveWidgetText(*measurement);
        emit UpdateDecoration();
    }
}

void MeasurementAnnotationWidget::JumpToSample()
{
    const auto measurement = mMeasurement.lock();
    if (measurement && measurement->HasChannel())
        emit Activated(measurement->GetLeftSample(), measurement->GetRightSample());
    else if (measurement && !mDecorations.empty())
        emit StartEditingDecoration(mDecorations.front());
}

void MeasurementAnnotationWidget::TextChanged(const std::string& name)
{
    if (const auto measurement = mMeasurement.lock())
        measurement->SetName(name);
}

void MeasurementAnnotationWidget::ApplyExpandedState()
{
    if (const auto measurement = mMeasurement.lock())
        measurement->SetExpanded(IsExpanded());
}

void MeasurementAnnotationWidget::MenuPopoverSlot()
{
    const auto measurement = mMeasurement.lock();
    if (!measurement)
        return;

    MenuPopover* menu = CreateGearMenu();
    for (const MeasurementKind& kind : kMeasurementKinds) {
        const MeasurementId id = kind.mId;
        auto* action = new QAction(QString::fromStdString(measurement->GetMeasurementName(id)), menu);
        action->setCheckable(true);
        action->setChecked(measurement->IsMeasurementEnabled(id));
        action->setEnabled(measurement->IsMeasurementAvailable(id));
        connect(action, &QAction::triggered, this, [this, id] { PropertyValueClickedSlot(id); });
        menu->AddAction(action, false);
    }
    menu->AddSeparator();
    AddMenuCommand(*menu, "Delete Measurement", [this] { DeleteRequest(); });
    // The entry may have grown out of sight. Scrolling any sooner would pull the menu from under the mouse.
    connect(menu, &MenuPopover::aboutToHide, this, [this] {
        if (IsExpanded())
            emit ExpandedSignal(this);
    });
    menu->show();
}

void MeasurementAnnotationWidget::PropertyValueClickedSlot(MeasurementId id)
{
    const auto measurement = mMeasurement.lock();
    if (!measurement)
        return;

    measurement->ToggleMeasurement(id);
    UpdateActiveWidgetText(*measurement);
    emit UpdateDecoration();
}

void MeasurementAnnotationWidget::UpdateActiveWidgetText(const ChannelMeasurement& measurement)
{
    const MeasurementValues values = measurement.ComputeMeasurements();
    for (const auto& [id, row] : mRows) {
        const auto value = values.find(id);
        if (value != values.end())
            row->setText(QString::fromStdString(value->second.GetText(false)));
        row->setVisible(value != values.end());
    }
    if (IsAnyPending(values))
        mPendingTimer.start(0);
    else
        mPendingTimer.stop();
}

void MeasurementAnnotationWidget::ContinueMeasuring()
{
    mPendingTimer.stop();
    const auto measurement = mMeasurement.lock();
    // A retired entry's capture is no longer the active one.
    if (!measurement || isHidden())
        return;
    UpdateActiveWidgetText(*measurement);
    if (!mPendingTimer.isActive())
        emit UpdateDecoration();
}
