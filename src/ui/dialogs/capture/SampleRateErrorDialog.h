#pragma once

#include "ui/dialogs/NoticeDialog.h"

// Says that a capture broke off. After the trigger it asks about the data so far: accepted means keep it.
class SampleRateErrorDialog : public NoticeDialog {
    Q_OBJECT

public:
    SampleRateErrorDialog(QWidget* parent, bool triggered);
};
