#pragma once

#include "ui/widgets/VorskStretchableButton.h"

class VorskStylableLabel;

// A stretchable button whose text is a centred label, with one colour for every state.
class VorskStylableButton : public VorskStretchableButton {
    Q_OBJECT

public:
    VorskStylableButton(QWidget* parent, const SlicePaths& slices, Qt::Orientation orientation = Qt::Horizontal);

    void SetLabelText(const QString& text);
    void SetFont(const QString& family, int pixelSize, QFont::Style style = QFont::StyleNormal,
                 QFont::Weight weight = QFont::Normal);
    void SetTextColor(const QColor& color);

private:
    VorskStylableLabel* mLabel;
};
