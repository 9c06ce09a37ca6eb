#pragma once

#include "ui/dialogs/capture/CaptureErrorDialog.h"

#include <optional>

// The computer had no memory left for more samples. A lower rate would not help, so none is offered.
class OutOfMemoryDialog : public CaptureErrorDialog {
    Q_OBJECT

public:
    // Without a length, the capture had not been triggered and nothing of it is kept.
    OutOfMemoryDialog(QWidget* parent, std::optional<double> secondsRecorded);
};
