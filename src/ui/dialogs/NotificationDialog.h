#pragma once

#include "ui/dialogs/NoticeDialog.h"

#include <memory>

// A hint with a check box and an "Ok" button, which accepts it.
class NotificationDialog : public NoticeDialog {
    Q_OBJECT

public:
    // The check box shows the flag and writes every change to it, however the dialog ends.
    NotificationDialog(QWidget* parent, const QString& text, const QString& checkBoxText,
                       std::shared_ptr<bool> dontShowAgain);
};
