#pragma once

#include "core/search/SearchRequest.h"
#include "ui/analysis/search/SearchAnalyzerChoice.h"
#include "ui/waveform/sidebar/SidebarFolder.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

class ApiInterface;
class IndexingLabel;
class ProtocolSearchResultView;
class QLineEdit;
class QTimer;
class SearchQuery;
class SearchSettingsMenu;
class Session;
class TimingMarkerAnnotation;
class VorskBitmapButton;
struct SearchMatch;

// The "Decoded Protocols" folder of the side bar: it lists the decoded frames whose text contains what the user types.
//
// The core does the searching. While a session is shown the folder keeps asking it for the query that fits the present
// choices, and so follows the indexing, a restarted analyzer and a change of base alike.
class ProtocolSearch : public SidebarFolder {
    Q_OBJECT

public:
    ProtocolSearch(QWidget* parent, ApiInterface* api);

    // Shows the search of the core's active session as it was left, or none for null.
    void SetSession(std::shared_ptr<Session> session);

    // Brings the menu in line with the analyzers. When that changes what is searched, the search text is cleared.
    void RebuildAnalyzerMenu();

signals:
    void JumptoRangeSignal(std::int64_t startSample, std::int64_t endSample);
    // Emit it to close the folder's menu and dialog.
    void ClosePopoverSignal();

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    // What is kept for each session, beside what the session holds itself.
    struct Choices {
        // The analyzers among which the session's selection was made.
        std::map<std::uint32_t, std::string> mOfferedAnalyzers;
        std::weak_ptr<TimingMarkerAnnotation> mMarkerPair;
        // Where the pair's markers stood when it was chosen.
        std::optional<SearchRequest::Bounds> mBounds;
    };

    void CreateLayout();
    void ConnectParts();

    // Searching: ProtocolSearch.cpp
    void onSearchTextChangedSlot();
    void StartSearchTimerElapsed();
    // Puts the text into the box and searches for it at once.
    void Search(const QString& text, int firstLine);
    void SearchAnew(const QString& text) { Search(text, 0); }
    // Starts the search unless it is running already, and shows what it has found.
    std::shared_ptr<const SearchQuery> RunSearch();
    SearchRequest MakeRequest();
    void onItemSelectedSlot(const SearchMatch& match);
    void onResultViewScrolled(int firstLine);

    // The menu and its commands: ProtocolSearch_Menu.cpp
    void CreateMenuButton();
    // On the first press of the button, since many runs never open it.
    void CreateMenu();
    void ListAnalyzers();
    void StoreAnalyzerSelection();
    void AnalyzerSelectionDownSlot();
    void UpdateAnalyzerSelectionSlot();
    // The position of the chosen pair among the session's timing markers, or the dialog's kNoPair.
    int FindMarkerPair();
    void SearchBetweenTimingMarkersSlot();
    void RecreateResultsTimingMarkersSlot(int pair);
    void ExportResultsSlot();

    ApiInterface* mApi;
    std::shared_ptr<Session> mSession;
    std::map<std::weak_ptr<Session>, Choices, std::owner_less<>> mChoices;
    SearchRequest mLatestRequest;

    QLineEdit* mSearchBox = nullptr;
    ProtocolSearchResultView* mResultView;
    IndexingLabel* mIndexingLabel;
    VorskBitmapButton* mSettingsButton = nullptr;
    SearchAnalyzerChoice mAnalyzerChoice;
    // Whether the index of the results is complete, so that they can be exported.
    bool mCanExport = false;
    // Null until the button is first pressed.
    SearchSettingsMenu* mSettingsMenu = nullptr;
    // Runs from the latest key until the typed text is searched.
    QTimer* mSearchTimer;
    QTimer* mRefreshTimer;
};
