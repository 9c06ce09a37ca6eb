#pragma once

#include <QWidget>

// The base of the kit's buttons. It tracks the mouse and draws nothing.
class VorskButton : public QWidget {
    Q_OBJECT

public:
    explicit VorskButton(QWidget* parent = nullptr);

    // Lets the parent have every press and release as well.
    void SetPropagateMouseEvents(bool propagate) { mPropagateMouseEvents = propagate; }

    bool IsPressed() const { return mLeftPressed; }
    bool IsHovered() const { return mHovered; }

signals:
    // A left press; the second press of a double click counts too.
    void mouseDown();
    // A press and a release, both inside the button.
    void mouseClicked();
    void rightMouseClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ResetState(bool hovered);

    bool mLeftPressed = false;
    bool mRightPressed = false;
    bool mHovered = false;
    bool mPropagateMouseEvents = false;
};
