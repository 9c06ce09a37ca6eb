#pragma once

#include "core/annotations/ChannelMeasurement.h"
#include "ui/annotations/list/AnnotationWidget.h"

#include <QTimer>

#include <map>
#include <memory>

// The entry of a range measurement: a line for each kind that is switched on, and a gear menu that switches them.
class MeasurementAnnotationWidget : public AnnotationWidget {
    Q_OBJECT

public:
    explicit MeasurementAnnotationWidget(const std::shared_ptr<ChannelMeasurement>& measurement);

    std::weak_ptr<ChannelMeasurement> GetMeasurement() const { return mMeasurement; }
    void RemoveRecord(Session& session) override;

    void UpdateMeasurementSlot(std::int64_t leftSample, std::int64_t middleSample, std::int64_t rightSample,
                               const Channel& channel, bool middleSampleValid);

signals:
    // The range or the choice of kinds has changed, or the values of a long range have arrived.
    void UpdateDecoration();

private:
    // A measurement that was saved before it had an end is placed instead.
    void JumpToSample() override;
    void TextChanged(const std::string& name) override;
    void ApplyExpandedState() override;
    void MenuPopoverSlot() override;

    void PropertyValueClickedSlot(MeasurementId id);
    void UpdateActiveWidgetText(const ChannelMeasurement& measurement);
    void ContinueMeasuring();

    std::weak_ptr<ChannelMeasurement> mMeasurement;
    std::map<MeasurementId, VorskStylableLabel*> mRows;
    // Runs while values are pending. A long range is measured in slices, between which the window stays alive.
    QTimer mPendingTimer;
};
