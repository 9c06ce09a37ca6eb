#pragma once

#include "ui/widgets/MenuPopover.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The menu of the search folder: two commands, and a check mark for each analyzer that can be searched.
class SearchSettingsMenu : public MenuPopover {
    Q_OBJECT

public:
    using AnalyzerNames = std::map<std::uint32_t, std::string>;

    explicit SearchSettingsMenu(QWidget* anchor);

    QAction* GetMarkersAction() const { return mMarkersAction; }
    QAction* GetExportAction() const { return mExportAction; }

    // An analyzer that was listed before, under the same index and name, keeps its mark. A new one is checked.
    void SetAnalyzers(const AnalyzerNames& analyzers);
    const AnalyzerNames& GetAnalyzers() const { return mAnalyzers; }

    // Ascending.
    std::vector<std::uint32_t> GetCheckedAnalyzers() const;
    void SetCheckedAnalyzers(const std::vector<std::uint32_t>& indexes);

signals:
    // By the user.
    void AnalyzerSelectionChangedSignal();

private:
    QAction* mMarkersAction;
    QAction* mExportAction;
    AnalyzerNames mAnalyzers;
    std::map<std::uint32_t, QAction*> mAnalyzerActions;
};
