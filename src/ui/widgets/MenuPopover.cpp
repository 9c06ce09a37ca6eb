#include "ui/widgets/MenuPopover.h"

#include "art/Palette.h"
#include "ui/widgets/SegmentedControl.h"
#include "ui/widgets/VorskStretchableButton.h"
#include "ui/widgets/VorskStylableLabel.h"

#include <QAction>
#include <QBoxLayout>
#include <QPainter>

namespace {

// The keys of a row's shortcut, at its right end. It is repainted whenever the row is.
class ShortcutHint : public QWidget {
public:
    ShortcutHint(VorskButton& row, const QKeySequence& shortcut)
        : mRow(row), mText(shortcut.toString(QKeySequence::NativeText))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* layout = new QHBoxLayout(&row);
        layout->setSizeConstraint(QLayout::SetNoConstraint);
        layout->setContentsMargins(0, 0, 3, 0);
        layout->addWidget(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QColor color = mRow.IsHovered() ? Palette::OnDarkStrong : Palette::OnLightMuted;
        QPainter painter(this);
        painter.setFont(mRow.font());
        painter.setPen(isEnabled() ? color : Palette::OnLightDisabled);
        painter.drawText(rect(), Qt::AlignRight | Qt::AlignVCenter, mText);
    }

private:
    const VorskButton& mRow;
    QString mText;
};

VorskStylableLabel* CreateLabel(const QString& text, const QColor& color)
{
    auto* label = new VorskStylableLabel(text);
    label->SetFont("Lucida Grande", 12);
    label->SetTextColor(color);
    label->setIndent(3); // in line with the rows' text
    return label;
}

// The connections end with either of the two.
void FollowEnabledState(QAction* action, QWidget* widget)
{
    widget->setEnabled(action->isEnabled());
    QObject::connect(action, &QAction::enabledChanged, widget, &QWidget::setEnabled);
}

void FollowCheckedState(QAction* action, VorskStretchableButton* row)
{
    const auto showCheck = [row](bool checked) {
        row->SetIcon(checked ? "menu_action/check.png" : "menu_action/not_check.png");
    };
    row->SetIconFollowsTextColor(true);
    showCheck(action->isChecked());
    QObject::connect(action, &QAction::toggled, row, showCheck);
}

void AddSegment(SegmentedControl* control, QAction* action, int index)
{
    FollowEnabledState(action, control->addItem(action->text()));

    const auto showCurrent = [control, index](bool checked) {
        if (checked)
            control->setCurrentIndex(index);
    };
    showCurrent(action->isChecked());
    QObject::connect(action, &QAction::toggled, control, showCurrent);
    QObject::connect(control, &SegmentedControl::currentIndexChanged, action, [action, index](int chosen) {
        if (chosen == index)
            action->trigger();
    });
}

} // namespace

MenuPopover::MenuPopover(QWidget* anchor, PinSide preferredSide, PinPosition position)
    : Popover(anchor, preferredSide, position)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    ContentLayout()->setSpacing(5);
}

VorskStretchableButton* MenuPopover::AddAction(QAction* action, bool closeOnClick)
{
    VorskStretchableButton* row = CreateActionButton(action->text());
    if (closeOnClick)
        connect(row, &VorskButton::mouseClicked, this, &QWidget::close);
    connect(row, &VorskButton::mouseClicked, action, &QAction::trigger);
    FollowEnabledState(action, row);
    if (action->isCheckable())
        FollowCheckedState(action, row);
    if (!action->shortcut().isEmpty())
        new ShortcutHint(*row, action->shortcut());

    mActionRows.emplace(action, row);
    ContentLayout()->addWidget(row);
    row->show();
    FitToRows();
    return row;
}

void MenuPopover::RemoveAction(QAction* action)
{
    while (const auto node = mActionRows.extract(action)) {
        VorskStretchableButton* row = node.mapped();
        for (ShowMoreGroup& group : mGroups) {
            if (std::erase(group.rows, row) > 0 && group.rows.empty())
                group.button->hide();
        }
        action->disconnect(row);
        row->disconnect(action);
        ContentLayout()->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    FitToRows();
}

void MenuPopover::AddLabel(const QString& text)
{
    ContentLayout()->addWidget(CreateLabel(text, Palette::OnLightDisabled));
}

void MenuPopover::AddSeparator()
{
    ContentLayout()->addWidget(CreateSeparator());
}

void MenuPopover::AddSegmentedControl(const QList<QAction*>& actions, const QString& labelText, int labelWidth)
{
    auto* row = new QHBoxLayout;
    if (!labelText.isEmpty()) {
        VorskStylableLabel* label = CreateLabel(labelText, Palette::OnLight);
        if (labelWidth != 0) {
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            label->setIndent(0);
            label->setFixedWidth(labelWidth);
        }
        row->addWidget(label);
    }
    auto* control = new SegmentedControl(nullptr, false);
    for (int index = 0; index < actions.size(); ++index)
        AddSegment(control, actions[index], index);
    row->addWidget(control, 1);
    ContentLayout()->addLayout(row);
}

void MenuPopover::AddShowMoreGroup(const QList<QAction*>& actions, const QString& text)
{
    if (actions.isEmpty())
        return;

    ShowMoreGroup group{CreateActionButton(text), text, {}};
    connect(group.button, &VorskButton::mouseClicked, this,
            [this, index = mGroups.size()] { SetExpanded(mGroups[index], !mGroups[index].expanded); });
    ContentLayout()->addWidget(group.button);
    for (QAction* action : actions)
        group.rows.push_back(AddAction(action));
    SetExpanded(mGroups.emplace_back(std::move(group)), false);
}

void MenuPopover::SetSpacing(int spacing)
{
    ContentLayout()->setSpacing(spacing);
    SetMargin(spacing + 5);
    FitToRows();
}

void MenuPopover::showEvent(QShowEvent* event)
{
    FitToRows();
    Popover::showEvent(event);
}

void MenuPopover::hideEvent(QHideEvent* event)
{
    for (ShowMoreGroup& group : mGroups)
        SetExpanded(group, false);
    Popover::hideEvent(event);
}

void MenuPopover::SetExpanded(ShowMoreGroup& group, bool expanded)
{
    // The button reserves the width of every row and of its own text, so that the menu keeps its width.
    int width = group.button->minimumWidth();
    for (VorskStretchableButton* row : group.rows) {
        row->setVisible(expanded);
        width = std::max(width, row->minimumWidth());
    }
    group.expanded = expanded;
    group.button->SetText(expanded ? "Hide" : group.text);
    group.button->setMinimumWidth(std::max(width, group.button->minimumWidth()));
    FitToRows();
}

void MenuPopover::FitToRows()
{
    ContentLayout()->activate();
    resize(sizeHint());
}
