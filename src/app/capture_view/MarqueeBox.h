#pragma once

#include <QWidget>

// The shaded box that marks the range of a drag zoom.
class MarqueeBox : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};
