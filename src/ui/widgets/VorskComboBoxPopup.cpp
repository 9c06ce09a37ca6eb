#include "ui/widgets/VorskComboBoxPopup.h"

#include "ui/widgets/UIUtilities.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kRowHeight = 13;
constexpr QColor kOutlineColor(130, 135, 144);
constexpr QColor kHighlightColor(51, 153, 255);

} // namespace

VorskComboBoxPopup::VorskComboBoxPopup(QWidget* box, const QStringList& items, int currentIndex, bool shifted)
    : AnchoredPopup(box), mItems(items), mHighlightedIndex(currentIndex), mShifted(shifted)
{
    setMouseTracking(true);
    setFixedSize(box->width(), static_cast<int>(items.size()) * kRowHeight + 2);
}

void VorskComboBoxPopup::UpdatePosition()
{
    move(GlobalRect(*parentWidget()).bottomLeft() - QPoint(mShifted ? 1 : 0, 0));
}

void VorskComboBoxPopup::mouseMoveEvent(QMouseEvent* event)
{
    HighlightRowAt(event->pos());
}

void VorskComboBoxPopup::mousePressEvent(QMouseEvent* event)
{
    HighlightRowAt(event->pos()); // a touch comes without a move before it
    close();
    emit ItemSelected(mHighlightedIndex);
}

void VorskComboBoxPopup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kOutlineColor);
    painter.fillRect(rect().adjusted(1, 1, -1, -1), Qt::white);
    painter.fillRect(1, mHighlightedIndex * kRowHeight + 1, width() - 2, kRowHeight, kHighlightColor);
    painter.setPen(Qt::black);
    for (int row = 0; row < mItems.size(); ++row)
        painter.drawText(5, row * kRowHeight + 12, mItems[row]);
}

void VorskComboBoxPopup::HighlightRowAt(QPoint position)
{
    const int row = position.y() / kRowHeight;
    if (rect().contains(position) && row < mItems.size()) {
        mHighlightedIndex = row;
        update();
    }
}
