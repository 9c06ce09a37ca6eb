#pragma once

#include <QWidget>

// The shade over the main window on which the user drags out the region of a screenshot. Hidden until Start.
class MarqueeSurface : public QWidget {
    Q_OBJECT

public:
    explicit MarqueeSurface(QWidget* window);

    void Start();
    // Ends a selection that is under way, without a signal.
    void Cancel();

signals:
    // The selection's outline on the desktop. The surface draws nothing by then.
    void SaveImageSignal(const QRect& rect);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void DragTo(QPoint position);
    QRect GetSelection() const { return QRect::span(mSelectionStart, mSelectionEnd); }

    QPoint mSelectionStart;
    QPoint mSelectionEnd;
    bool mSelectionDone = true;
    bool mDragging = false;
};
