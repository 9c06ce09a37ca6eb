#pragma once

#include "ui/analysis/search/SearchAnalyzerChoice.h"
#include "ui/widgets/MenuPopover.h"

#include <cstdint>
#include <map>
#include <vector>

// The menu of the search folder: two commands, and a check mark for each analyzer of the folder's choice.
class SearchSettingsMenu : public MenuPopover {
    Q_OBJECT

public:
    // The choice outlives the menu. A mark that the user sets goes straight into it.
    SearchSettingsMenu(QWidget* anchor, SearchAnalyzerChoice& choice);

    QAction* GetMarkersAction() const { return mMarkersAction; }
    QAction* GetExportAction() const { return mExportAction; }

    // Brings the rows in line with the choice, after it was changed from elsewhere.
    void ShowChoice();

    // Ascending.
    std::vector<std::uint32_t> GetCheckedAnalyzers() const { return mChoice.GetChecked(); }

signals:
    // By the user.
    void AnalyzerSelectionChangedSignal();

private:
    SearchAnalyzerChoice& mChoice;
    QAction* mMarkersAction;
    QAction* mExportAction;
    // What the rows show.
    SearchAnalyzerChoice::AnalyzerNames mShownAnalyzers;
    std::map<std::uint32_t, QAction*> mAnalyzerActions;
};
