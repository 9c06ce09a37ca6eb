#pragma once

#include "ui/widgets/Picture.h"

#include <QLineEdit>

// A line edit on a picture that is stretched behind it, with an optional icon before the text.
class VorskStylableTextbox : public QLineEdit {
    Q_OBJECT

public:
    // Any path may be empty. The down picture shows while the box has the keyboard focus. A box with no pictures
    // sets no style sheet of its own, which would cost it a polish of its own; the application's sheet can dress it.
    VorskStylableTextbox(const QString& normalPath, const QString& hoverPath, const QString& downPath,
                         const QString& iconPath, QWidget* parent = nullptr);

    void SetFont(const QString& family, int pixelSize);
    // The placeholder text takes a fainter shade of it.
    void SetTextColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Picture mIcon;
};
