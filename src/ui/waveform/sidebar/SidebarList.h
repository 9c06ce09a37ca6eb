#pragma once

#include <QWidget>

#include <map>
#include <memory>

class QVBoxLayout;
class Session;
class SidebarScrollbar;

// The body of a side-bar folder: a column of entries that scrolls when it is taller than the room it has. The entries
// then make room for the scroll bar, which would cover their buttons.
class SidebarList : public QWidget {
    Q_OBJECT

public:
    explicit SidebarList(QWidget* parent);

    // The list follows whatever is added here, removed or resized.
    QVBoxLayout* EntryLayout() const { return mEntryLayout; }

    // Returns to where that session's list was scrolled. Call it once the session's entries are in place.
    void SetSession(const std::shared_ptr<Session>& session);

    void ScrollToEnd();
    // Scrolls the least distance that shows the whole entry or, if it is too tall, its top.
    void ScrollTo(QWidget* entry);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int GetContentHeight() const;
    int GetHiddenHeight() const;
    int GetShownOffset() const;
    void UpdateScrollBarSizeSlot();
    void SetScrollBarLocationSlot(int current, int top, int bottom);

    QWidget* mContent;
    QVBoxLayout* mEntryLayout;
    SidebarScrollbar* mScrollBar;
    // How many pixels of the entries are to lie above the top. It is kept while the list has too much room for that,
    // as it has when a change of tab passes through another tab's window height.
    int mOffset = 0;
    std::weak_ptr<Session> mSession;
    std::map<std::weak_ptr<Session>, int, std::owner_less<>> mOffsets;
};
