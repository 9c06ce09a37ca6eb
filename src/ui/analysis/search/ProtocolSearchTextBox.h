#pragma once

#include "ui/widgets/LayoutStylingWidget.h"

class QLineEdit;

// The strip at the top of the search folder, with the field that the search text is typed into.
class ProtocolSearchTextBox : public LayoutStylingWidget {
public:
    explicit ProtocolSearchTextBox(QWidget* parent);

    QLineEdit* GetLineEdit() const { return mLineEdit; }

private:
    QLineEdit* mLineEdit;
};
