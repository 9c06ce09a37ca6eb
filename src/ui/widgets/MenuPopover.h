#pragma once

#include "ui/widgets/Popover.h"

#include <QList>

#include <map>
#include <vector>

class QAction;

// The application's menu. Its rows follow the enabled and checked state of actions that stay the caller's.
// Closing only hides it, so it can be shown again.
class MenuPopover : public Popover {
    Q_OBJECT

public:
    explicit MenuPopover(QWidget* anchor, PinSide preferredSide = PinSide::Top,
                         PinPosition position = PinPosition::End);

    // With closeOnClick the menu closes before the action runs.
    VorskStretchableButton* AddAction(QAction* action, bool closeOnClick = true);
    void RemoveAction(QAction* action);

    void AddLabel(const QString& text);
    void AddSeparator();

    // One segment for each checkable action, after a label unless its text is empty. A width of 0 leaves the label its
    // natural width.
    void AddSegmentedControl(const QList<QAction*>& actions, const QString& labelText = {}, int labelWidth = 0);

    // A row that shows and hides a row for each action. They are hidden whenever the menu opens. Without actions it
    // adds nothing.
    void AddShowMoreGroup(const QList<QAction*>& actions, const QString& text);

    // The space between rows; the margin becomes 5 more than that.
    void SetSpacing(int spacing);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct ShowMoreGroup {
        VorskStretchableButton* button;
        QString text;
        std::vector<VorskStretchableButton*> rows;
        bool expanded = false;
    };

    void SetExpanded(ShowMoreGroup& group, bool expanded);
    void FitToRows();

    std::multimap<QAction*, VorskStretchableButton*> mActionRows;
    std::vector<ShowMoreGroup> mGroups;
};
