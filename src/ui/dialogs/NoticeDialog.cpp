#include "ui/dialogs/NoticeDialog.h"

#include <QLinearGradient>
#include <QPainter>

void NoticeDialog::paintEvent(QPaintEvent*)
{
    QLinearGradient ground(0, 0, 0, height() - 1);
    ground.setColorAt(0, QColor(245, 249, 253));
    ground.setColorAt(1, QColor(222, 234, 248));
    QPainter(this).fillRect(rect(), ground);
}
