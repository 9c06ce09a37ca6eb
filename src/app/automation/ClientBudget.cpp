#include "app/automation/ClientBudget.h"

#include "app/automation/AutomationConnection.h"
#include "platform/SystemMemory.h"

#include <algorithm>

namespace {

// Memory is handed back once the clients hold a quarter of what they held at the most, if that was at least this much.
constexpr qint64 kHandBackAfterBytes = 8 << 20;

} // namespace

bool ClientBudget::MayRead(qint64 held, qint64 total, int holders)
{
    return held == 0 || total <= kMostHeldBytes || held < kMostHeldBytes / std::max(holders, 1);
}

void ClientBudget::Join(AutomationConnection& connection)
{
    mConnections.push_back(&connection);
}

void ClientBudget::Leave(AutomationConnection& connection)
{
    std::erase(mConnections, &connection);
    std::erase(mWaiting, &connection);
    if (mTurnHolder == &connection)
        mTurnHolder = nullptr;
    Changed();
}

bool ClientBudget::MayRead(const AutomationConnection& connection)
{
    const qint64 held = connection.HeldBytes();
    if (held == 0 || (mTurnHolder == &connection && !mIsTurnUsed))
        return true;
    int holders = 0;
    const qint64 total = CountHeld(holders);
    return MayRead(held, total, holders);
}

void ClientBudget::Wait(AutomationConnection& connection)
{
    if (std::ranges::find(mWaiting, &connection) == mWaiting.end())
        mWaiting.push_back(&connection);
}

void ClientBudget::TurnEnded(const AutomationConnection& connection)
{
    if (mTurnHolder == &connection)
        mIsTurnUsed = true;
}

void ClientBudget::Changed()
{
    if (mIsReviewQueued || (mWaiting.empty() && !mTurnHolder && mPeak < kHandBackAfterBytes))
        return;
    mIsReviewQueued = true;
    // Through the event loop: this is called while commands run and replies are written, often many times in a row.
    QMetaObject::invokeMethod(this, &ClientBudget::Review, Qt::QueuedConnection);
}

qint64 ClientBudget::CountHeld(int& holders)
{
    qint64 total = 0;
    holders = 0;
    for (const AutomationConnection* connection : mConnections) {
        const qint64 held = connection->HeldBytes();
        total += held;
        holders += held > 0 ? 1 : 0;
    }
    mIsSpent = total > kMostHeldBytes;
    mPeak = std::max(mPeak, total);
    return total;
}

void ClientBudget::Review()
{
    mIsReviewQueued = false;
    int holders = 0;
    const qint64 total = CountHeld(holders);
    std::erase_if(mWaiting, [&](AutomationConnection* connection) {
        if (connection->IsOverLimits() || !MayRead(connection->HeldBytes(), total, holders))
            return false;
        connection->Resume();
        return true;
    });
    if (mIsSpent)
        PassTheTurn();
    else
        mTurnHolder = nullptr;
    if (mPeak >= kHandBackAfterBytes && total <= mPeak / 4) {
        Platform::ReleaseFreedMemory();
        mPeak = total;
    }
}

// Only to one with something to do, so that idle clients are not given turns over and over.
void ClientBudget::PassTheTurn()
{
    if (mTurnHolder && (!mIsTurnUsed || mTurnHolder->AwaitsReplies()))
        return;
    mTurnHolder = nullptr;
    const auto next = std::ranges::find_if(mWaiting, [](const AutomationConnection* connection) {
        return !connection->IsOverLimits() && connection->HasWork();
    });
    if (next == mWaiting.end())
        return;
    mTurnHolder = *next;
    mIsTurnUsed = false;
    mWaiting.erase(next);
    mTurnHolder->Resume();
}
