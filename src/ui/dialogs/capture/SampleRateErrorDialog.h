#pragma once

#include "ui/dialogs/capture/CaptureErrorDialog.h"

// The device could not deliver its samples as fast as it took them. Offers a lower rate for the next capture.
class SampleRateErrorDialog : public CaptureErrorDialog {
    Q_OBJECT

public:
    SampleRateErrorDialog(QWidget* parent, bool triggered);
};
