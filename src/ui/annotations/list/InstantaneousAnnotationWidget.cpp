#include "ui/annotations/list/InstantaneousAnnotationWidget.h"

#include "ui/widgets/VorskBitmapButton.h"
#include "ui/widgets/VorskStylableLabel.h"

namespace {
ChannelMeasurement NothingMeasured()
{
    return {nullptr, "Instantaneous Measurement"};
}
} // namespace

InstantaneousAnnotationWidget::InstantaneousAnnotationWidget(QWidget* parent)
    : AnnotationWidget("annotations_stack/measurement_icon.png", NothingMeasured().GetName(), parent)
{
    mGearButton->hide();
    for (const MeasurementId id : NothingMeasured().GetInstantaneousIds())
        mRows[id] = AddDetailLine(14);
    ClearMeasurement();
}

void InstantaneousAnnotationWidget::SetMeasurement(const ChannelMeasurement& measurement)
{
    MeasurementValues values = measurement.ComputeMeasurements();
    for (const auto& [id, row] : mRows) {
        // A kind that is switched off keeps its line, without a result.
        const MeasurementValue& value = values.try_emplace(id, "", measurement.GetMeasurementName(id)).first->second;
        row->setText(QString::fromStdString(value.GetText(false)));
    }
}

void InstantaneousAnnotationWidget::ClearMeasurement()
{
    SetMeasurement(NothingMeasured());
}
