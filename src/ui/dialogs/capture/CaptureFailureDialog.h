#pragma once

#include "ui/dialogs/capture/CaptureErrorDialog.h"

// A capture ended for a reason that the program could name, such as a thread that the system refused. A lower rate
// would not help, so none is offered.
class CaptureFailureDialog : public CaptureErrorDialog {
    Q_OBJECT

public:
    CaptureFailureDialog(QWidget* parent, bool triggered, const QString& reason);
};
