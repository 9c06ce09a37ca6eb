#include "ui/widgets/VorskComboBox.h"

#include "foundation/VorskDebug.h"
#include "ui/widgets/Picture.h"
#include "ui/widgets/VorskComboBoxPopup.h"

#include <QPainter>

namespace {

constexpr int kHeight = 20;
constexpr int kTextLeft = 5;
constexpr int kArrowFromRight = 9;

struct BoxColors {
    QColor outline;
    QColor top;
    QColor bottom;
};

constexpr BoxColors kOpenColors{{86, 157, 229}, {218, 236, 252}, {196, 224, 252}};
constexpr BoxColors kHoverColors{{126, 180, 234}, {236, 244, 252}, {220, 236, 252}};
constexpr BoxColors kNormalColors{{172, 172, 172}, {240, 240, 240}, {229, 229, 229}};

} // namespace

VorskComboBox::VorskComboBox(QWidget* parent, bool shifted) : QWidget(parent), mShifted(shifted)
{
    setMinimumSize(5, kHeight);
    setAttribute(Qt::WA_Hover); // repaints as the mouse comes and goes
}

void VorskComboBox::addItem(const QString& text)
{
    mItems.append(text);
    updateGeometry();
    update();
}

void VorskComboBox::setCurrentIndex(int index)
{
    VORSK_CHECK(index >= 0 && index < mItems.size(), "Item does not exist");
    mCurrentIndex = index;
    update();
}

QSize VorskComboBox::sizeHint() const
{
    int widest = 0;
    for (const QString& item : mItems)
        widest = std::max(widest, fontMetrics().horizontalAdvance(item));
    return {2 * kTextLeft + widest + kArrowFromRight, kHeight};
}

void VorskComboBox::mousePressEvent(QMouseEvent*)
{
    if (mOpen || mItems.isEmpty())
        return;
    mOpen = true;
    update();

    auto* popup = new VorskComboBoxPopup(this, mItems, mCurrentIndex, mShifted);
    connect(popup, &AnchoredPopup::aboutToHide, this, &VorskComboBox::PopoverClosedSlot);
    connect(popup, &VorskComboBoxPopup::ItemSelected, this, &VorskComboBox::PopoverSelectionChangedSlot);
    popup->show();
}

void VorskComboBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (mShifted)
        painter.translate(-1, 0);

    const BoxColors& colors = mOpen ? kOpenColors : underMouse() ? kHoverColors : kNormalColors;
    QLinearGradient gradient(0, 0, 0, height() - 1);
    gradient.setStops({{0, colors.top}, {1, colors.bottom}});
    painter.fillRect(rect(), colors.outline);
    painter.fillRect(rect().adjusted(1, 1, -1, -1), gradient);
    if (mItems.isEmpty())
        return;

    painter.setPen(Qt::black);
    painter.drawText(kTextLeft, height() - 6, mItems[mCurrentIndex]);
    const Picture arrow("trigger/dropdown_subcontrol.png");
    arrow.Draw(painter, width() - kArrowFromRight, (height() - arrow.Height() + 1) / 2);
}

void VorskComboBox::PopoverSelectionChangedSlot(int index)
{
    setCurrentIndex(index);
    emit activated(index);
}

void VorskComboBox::PopoverClosedSlot()
{
    mOpen = false;
    update();
}
