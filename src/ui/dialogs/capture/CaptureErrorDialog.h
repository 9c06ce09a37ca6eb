#pragma once

#include "ui/dialogs/NoticeDialog.h"

class QHBoxLayout;
class QLabel;

// Says why a capture broke off. After the trigger it asks about the data so far: accepted means keep it.
class CaptureErrorDialog : public NoticeDialog {
    Q_OBJECT

protected:
    CaptureErrorDialog(QWidget* parent, bool triggered, const QString& message, const QString& question);

    // Puts a choice at the left of the buttons.
    void AddOption(QWidget* option);
    // For a message of unknown length, such as one that carries the system's words.
    void WrapMessage();

private:
    QLabel* mMessage;
    QHBoxLayout* mButtonRow;
};
