#pragma once

class QPoint;
class QWidget;

// Whether `point` of `window` lies on an enabled control: a widget whose whole purpose is to be pressed or dragged,
// such as a button, a scroll bar's slider, a tab or a text field. The frame's resize margin yields to controls alone.
// Wider surfaces that take presses as well (the graph, a list, the title bar) lie mostly outside the margin, so they
// leave it to the frame.
bool LiesOnControl(const QWidget& window, QPoint point);
