#pragma once

#include "ui/widgets/Picture.h"

#include <QLineEdit>

// A line edit on a picture that is stretched behind it, with an optional icon before the text.
class VorskStylableTextbox : public QLineEdit {
    Q_OBJECT

public:
    // Any path may be empty. The down picture shows while the box has the keyboard focus, the hover picture while the
    // pointer is over it, and the normal picture otherwise; each is stretched over the whole box. The box paints them
    // itself: through a style sheet, Qt would load every image plug-in to read them.
    VorskStylableTextbox(const QString& normalPath, const QString& hoverPath, const QString& downPath,
                         const QString& iconPath, QWidget* parent = nullptr);

    // Until then the box has the application's font. Each font that the box is given costs a font of its own to load,
    // so it is given one only once.
    void SetFont(const QString& family, int pixelSize);
    // The placeholder text takes a fainter shade of it.
    void SetTextColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Picture& Background() const;

    Picture mNormal;
    Picture mHover;
    Picture mDown;
    Picture mIcon;
};
