#pragma once

#include <QWidget>

// An invisible area that shows the arrow cursor, whatever its parent shows, and reports the mouse coming and going.
class DragHotspot : public QWidget {
    Q_OBJECT

public:
    explicit DragHotspot(QWidget* parent = nullptr);

signals:
    void enterSignal();
    void leaveSignal();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};
