#include "ui/analysis/search/SearchSettingsMenu.h"

#include <QAction>

#include <algorithm>
#include <utility>

SearchSettingsMenu::SearchSettingsMenu(QWidget* anchor)
    : MenuPopover(anchor, PinSide::Top, PinPosition::End),
      mMarkersAction(new QAction("Search Between Timing Markers", this)),
      mExportAction(new QAction("Export search results", this))
{
    for (QAction* action : {mMarkersAction, mExportAction}) {
        action->setEnabled(false);
        AddAction(action);
        AddSeparator();
    }
}

void SearchSettingsMenu::SetAnalyzers(const AnalyzerNames& analyzers)
{
    if (analyzers == mAnalyzers)
        return;

    // All rows are made anew, so that they stand in the order of the indexes.
    const AnalyzerNames oldNames = std::exchange(mAnalyzers, analyzers);
    const std::map<std::uint32_t, QAction*> oldActions = std::exchange(mAnalyzerActions, {});
    for (const auto& [index, action] : oldActions) {
        RemoveAction(action);
        action->deleteLater();
    }

    for (const auto& [index, name] : mAnalyzers) {
        const bool wasListed = oldNames.contains(index) && oldNames.at(index) == name;
        auto* action = new QAction(QString::fromLatin1(name), this);
        action->setCheckable(true);
        action->setChecked(!wasListed || oldActions.at(index)->isChecked());
        connect(action, &QAction::triggered, this, &SearchSettingsMenu::AnalyzerSelectionChangedSignal);
        AddAction(action);
        mAnalyzerActions[index] = action;
    }
}

std::vector<std::uint32_t> SearchSettingsMenu::GetCheckedAnalyzers() const
{
    std::vector<std::uint32_t> indexes;
    for (const auto& [index, action] : mAnalyzerActions) {
        if (action->isChecked())
            indexes.push_back(index);
    }
    return indexes;
}

void SearchSettingsMenu::SetCheckedAnalyzers(const std::vector<std::uint32_t>& indexes)
{
    for (const auto& [index, action] : mAnalyzerActions)
        action->setChecked(std::ranges::count(indexes, index) != 0);
}
