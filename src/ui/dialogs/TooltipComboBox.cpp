#include "ui/dialogs/TooltipComboBox.h"

#include "foundation/VorskDebug.h"
#include "ui/widgets/PlainText.h"
#include "ui/widgets/UIUtilities.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QStyledItemDelegate>
#include <QToolTip>

TooltipComboBox::TooltipComboBox(QWidget* parent) : QComboBox(parent)
{
    setItemDelegate(new QStyledItemDelegate(this)); // the default one ignores the style sheet
    view()->viewport()->installEventFilter(this);
    connect(this, &QComboBox::highlighted, this, &TooltipComboBox::highlightedSlot);
}

void TooltipComboBox::SetItemToolTip(const QString& text, int index)
{
    mToolTips[index] = text;
}

bool TooltipComboBox::HasItem(const QVariant& value) const
{
    return IndexOf(value) >= 0;
}

void TooltipComboBox::RemoveItem(const QVariant& value)
{
    VORSK_CHECK(HasItem(value), "Could not find item");
    removeItem(IndexOf(value));
}

void TooltipComboBox::SetCurrentItem(const QVariant& value)
{
    VORSK_CHECK(HasItem(value), "Could not find item");
    setCurrentIndex(IndexOf(value));
}

// When the mouse rests, the list would put the item's own, empty tip in the place of ours.
bool TooltipComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QComboBox::eventFilter(watched, event);
    highlightedSlot(view()->currentIndex().row());
    return true;
}

int TooltipComboBox::IndexOf(const QVariant& value) const
{
    return findData(value, Qt::UserRole, Qt::MatchExactly);
}

void TooltipComboBox::highlightedSlot(int index)
{
    QToolTip::showText({GlobalRect(*this).right() + 1, QCursor::pos().y()}, PlainToolTip(mToolTips[index]), this);
}
