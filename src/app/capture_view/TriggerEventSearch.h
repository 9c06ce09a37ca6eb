#pragma once

#include <QTimer>

#include <cstdint>
#include <functional>

class ApiInterface;
class QWidget;

// Looks for the next or previous trigger event of the active capture. A rare event may lie billions of edges away, so
// the search runs in slices, between which the window stays alive. It ends when another capture becomes active.
class TriggerEventSearch {
public:
    enum class Direction { Next, Previous };

    // `view` shows a busy cursor while a search goes on.
    TriggerEventSearch(ApiInterface* api, QWidget* view, std::function<void(std::uint64_t event)> found);

    // Replaces a running search. An event nearby is reported before this returns.
    void Start(Direction direction, std::uint64_t from);

private:
    void SearchSlice();

    ApiInterface* mApi;
    QWidget* mView;
    std::function<void(std::uint64_t)> mFound;
    QTimer mTimer;

    std::uint32_t mSessionId = 0;
    Direction mDirection = Direction::Next;
    std::uint64_t mFrom = 0;
};
