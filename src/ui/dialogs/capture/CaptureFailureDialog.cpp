#include "ui/dialogs/capture/CaptureFailureDialog.h"

CaptureFailureDialog::CaptureFailureDialog(QWidget* parent, bool triggered, const QString& reason)
    : CaptureErrorDialog(parent, triggered, reason,
                         triggered ? "Would you like to keep the data collected so far?" : "")
{
    WrapMessage();
}
