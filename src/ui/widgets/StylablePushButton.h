#pragma once

#include <QPushButton>

// Qt's push button, dressed by the application's style sheet or by border pictures of its own.
class StylablePushButton : public QPushButton {
    Q_OBJECT

public:
    // The button of the dialogs: no pictures, "Roboto Medium" at 12 pixels, dark grey text.
    explicit StylablePushButton(const QString& text, QWidget* parent = nullptr);

    // A state whose path is empty gets no picture.
    StylablePushButton(const QString& normalPath, const QString& hoverPath, const QString& downPath, QWidget* parent);

    void SetFont(const QString& family, int pixelSize);
    void SetTextColor(const QColor& color);
};
