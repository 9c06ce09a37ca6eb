#pragma once

#include "core/annotations/ChannelMeasurement.h"
#include "ui/annotations/list/AnnotationWidget.h"

#include <map>

// The entry that shows the cycle under the mouse. It belongs to no session, and cannot be deleted.
class InstantaneousAnnotationWidget : public AnnotationWidget {
    Q_OBJECT

public:
    explicit InstantaneousAnnotationWidget(QWidget* parent);

    // Keeps the values, not the samples, so they are never measured again in another capture.
    void SetMeasurement(const ChannelMeasurement& measurement);
    void ClearMeasurement();

private:
    // The label is the only place that keeps the name.
    void TextChanged(const std::string& /*name*/) override {}

    std::map<MeasurementId, VorskStylableLabel*> mRows;
};
