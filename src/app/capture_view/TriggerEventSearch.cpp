#include "app/capture_view/TriggerEventSearch.h"

#include "core/ApiInterface.h"

#include <QWidget>

#include <optional>
#include <utility>

TriggerEventSearch::TriggerEventSearch(ApiInterface* api, QWidget* view, std::function<void(std::uint64_t)> found)
    : mApi(api), mView(view), mFound(std::move(found))
{
    mTimer.callOnTimeout([this] { SearchSlice(); });
}

void TriggerEventSearch::Start(Direction direction, std::uint64_t from)
{
    mSessionId = mApi->GetActiveSessionId();
    mDirection = direction;
    mFrom = from;
    SearchSlice();
}

void TriggerEventSearch::SearchSlice()
{
    std::uint64_t event = 0;
    std::optional<std::uint64_t> resumeFrom;
    const bool found = mApi->GetActiveSessionId() == mSessionId &&
                       (mDirection == Direction::Next ? mApi->GetNextTriggerEvent(mFrom, event, &resumeFrom)
                                                      : mApi->GetPreviousTriggerEvent(mFrom, event, &resumeFrom));
    if (resumeFrom) {
        mFrom = *resumeFrom;
        mView->setCursor(Qt::BusyCursor);
        mTimer.start(0);
        return;
    }
    mTimer.stop();
    mView->unsetCursor();
    if (found)
        mFound(event);
}
