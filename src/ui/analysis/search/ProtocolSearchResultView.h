#pragma once

#include "core/search/SearchMatch.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class SearchQuery;
class SidebarScrollbar;

// The list of a search's matches, one to a line, with its scroll bar. It reads only the page that it shows.
class ProtocolSearchResultView : public QWidget {
    Q_OBJECT

public:
    explicit ProtocolSearchResultView(QWidget* parent);

    // Shows what the query has found, which is `matchCount` matches. Cheap when neither has changed. Null is allowed.
    void ShowMatches(const std::shared_ptr<const SearchQuery>& query, std::uint64_t matchCount);
    void Clear() { ShowMatches(nullptr, 0); }
    int GetResultCount() const { return mResultCount; }

    // The match on the first line. A number too high for the list gives the last page, until the list has grown to it.
    void SetFirstLine(int line);
    int GetFirstLine() const;
    void ScrollBy(int lines);

    // Marks the lines of that frame, wherever they come into view.
    void SetSelection(std::uint64_t frameIndex, std::uint32_t analyzerIndex);

    // The matches on show, the last of which may be cut off, and where a line of the page is.
    const std::vector<SearchMatch>& GetPage() const { return mPage; }
    QRect GetLineRect(int line) const;

signals:
    void ItemSelectedSignal(const SearchMatch& match);
    // By the user.
    void ScrolledSignal(int firstLine);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int GetWholeLineCount() const;
    int GetLastFirstLine() const;
    // The line of the page at that place, if it holds a match.
    std::optional<int> FilledLineAt(QPoint position) const;
    const char* BackgroundOf(int line) const;
    bool IsSelected(const SearchMatch& match) const;
    void SetHoveredLine(std::optional<int> line);
    void SliderMovedSlot(int position, int topPosition, int bottomPosition);
    void LoadPage();
    void UpdateScrollBar();

    const int mLineHeight;
    SidebarScrollbar* mScrollBar;

    // Weak, so that showing a search never keeps its tables in the database.
    std::weak_ptr<const SearchQuery> mQuery;
    int mResultCount = 0;
    int mWantedFirstLine = 0;
    std::vector<SearchMatch> mPage;

    std::uint64_t mSelectedFrameIndex = 0;
    std::uint32_t mSelectedAnalyzerIndex = 0; // no analyzer has index 0
    std::optional<int> mHoveredLine;
    // The page may change between the press and the release.
    std::optional<SearchMatch> mPressedMatch;
};
