#pragma once

#include "ui/widgets/Picture.h"
#include "ui/widgets/VorskButton.h"

#include <QBasicTimer>

// The narrow button at one end of a row. It can be seen only while it is hovered or flashing.
class NextEdgeButton : public VorskButton {
public:
    explicit NextEdgeButton(bool left);

    // Lights the button for a moment, to show which way a key moves the view. A running flash is not prolonged.
    void Flash();

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    Picture mArrowPicture;
    QBasicTimer mFlashTimer;
};
