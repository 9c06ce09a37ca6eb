#include "ui/analysis/search/SearchSettingsMenu.h"

#include <QAction>

#include <utility>

SearchSettingsMenu::SearchSettingsMenu(QWidget* anchor, SearchAnalyzerChoice& choice)
    : MenuPopover(anchor, PinSide::Top, PinPosition::End), mChoice(choice),
      mMarkersAction(new QAction("Search Between Timing Markers", this)),
      mExportAction(new QAction("Export search results", this))
{
    for (QAction* action : {mMarkersAction, mExportAction}) {
        action->setEnabled(false);
        AddAction(action);
        AddSeparator();
    }
    ShowChoice();
}

void SearchSettingsMenu::ShowChoice()
{
    if (mShownAnalyzers != mChoice.GetAnalyzers()) {
        // All rows are made anew, so that they stand in the order of the indexes.
        mShownAnalyzers = mChoice.GetAnalyzers();
        for (const auto& [index, action] : std::exchange(mAnalyzerActions, {})) {
            RemoveAction(action);
            action->deleteLater();
        }
        for (const auto& [index, name] : mShownAnalyzers) {
            auto* action = new QAction(QString::fromLatin1(name), this);
            action->setCheckable(true);
            connect(action, &QAction::triggered, this, [this, index = index](bool checked) {
                mChoice.SetChecked(index, checked);
                emit AnalyzerSelectionChangedSignal();
            });
            AddAction(action);
            mAnalyzerActions[index] = action;
        }
    }
    for (const auto& [index, action] : mAnalyzerActions)
        action->setChecked(mChoice.IsChecked(index));
}
