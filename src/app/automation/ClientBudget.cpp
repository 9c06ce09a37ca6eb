#include "app/automation/ClientBudget.h"

#include "app/automation/AutomationConnection.h"
#include "platform/SystemMemory.h"

#include <algorithm>

namespace {

// Memory is handed back once the clients hold a quarter of what they held at the most or of what was freed since the
// last time, whichever is more, if that is at least the first; or at least the second was freed since. Whoever stays
// then, as a client that holds an unfinished command, keeps none of what the others left.
constexpr qint64 kHandBackAfterBytes = 8 << 20;
constexpr qint64 kHandBackAfterFreedBytes = 1 << 20;
// A client that floods the server frees what it sent all the time: handing back costs a walk of the allocator's memory,
// so it comes at most this often, and once more when the time has passed.
constexpr auto kLeastBetweenHandBacks = std::chrono::seconds(1);
// About what a connection itself takes of the program's memory, with its socket and its part of the event loop. Many
// idle connections that close leave it in pieces as small as those of long commands.
constexpr qint64 kConnectionBytes = 4 * 1024;

} // namespace

ClientBudget::ClientBudget()
{
    mTurnTimer.setSingleShot(true);
    mTurnTimer.setInterval(kLongestTurn);
    connect(&mTurnTimer, &QTimer::timeout, this, &ClientBudget::Changed);
    mHandBackTimer.setSingleShot(true);
    connect(&mHandBackTimer, &QTimer::timeout, this, &ClientBudget::Changed);
}

// Past the budget by more than one share, no holder reads: the shares of those that never drain would otherwise add
// up, each newcomer taking a share of a budget that the others have spent already.
bool ClientBudget::MayRead(qint64 held, qint64 total, int holders)
{
    const qint64 share = kMostHeldBytes / std::max(holders, 1);
    return held == 0 || total <= kMostHeldBytes || (held < share && total <= kMostHeldBytes + share);
}

void ClientBudget::Join(AutomationConnection& connection)
{
    mConnections.push_back(&connection);
}

void ClientBudget::Leave(AutomationConnection& connection)
{
    // What it read may have stayed with it until now.
    mFreedSinceHandBack += connection.ReadBytes() + kConnectionBytes;
    std::erase(mConnections, &connection);
    // Its replies that wait elsewhere still take memory there.
    if (connection.AwaitsReplies()) {
        for (AutomationConnection* holder : mConnections)
            holder->ChargeRepliesHere(&connection);
    }
    std::erase(mWaiting, &connection);
    if (mTurnHolder == &connection)
        mTurnHolder = nullptr;
    if (mReplyTaker == &connection)
        mReplyTaker = nullptr;
    Changed();
}

// The turns past the budget may go on once the replies go to a connection that takes them.
void ClientBudget::TakesReplies(AutomationConnection& connection)
{
    // Those that asked go on; the older connection holds what it left unread against its own limits.
    if (mReplyTaker)
        mReplyTaker->ChargeRepliesHere();
    mReplyTaker = &connection;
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
    if (mIsReviewQueued || (mWaiting.empty() && !mTurnHolder && mPeak < kHandBackAfterBytes &&
                            mFreedSinceHandBack < kHandBackAfterFreedBytes))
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
    HandBackMemory(total);
}

void ClientBudget::HandBackMemory(qint64 total)
{
    const qint64 most = std::max(mPeak, mFreedSinceHandBack);
    const bool isWorth =
        (most >= kHandBackAfterBytes || mFreedSinceHandBack >= kHandBackAfterFreedBytes) && total <= most / 4;
    if (!isWorth || mHandBackTimer.isActive())
        return;
    const auto sinceLast = std::chrono::steady_clock::now() - mLastHandBack;
    if (sinceLast < kLeastBetweenHandBacks) {
        mHandBackTimer.start(std::chrono::ceil<std::chrono::milliseconds>(kLeastBetweenHandBacks - sinceLast));
        return;
    }
    Platform::ReleaseFreedMemory();
    mLastHandBack = std::chrono::steady_clock::now();
    mPeak = total;
    mFreedSinceHandBack = 0;
}

std::optional<std::size_t> ClientBudget::NextTurn(std::span<const Waiter> waiting, Turn turn, bool areRepliesTaken)
{
    if (!turn.IsOver() || !areRepliesTaken)
        return std::nullopt;
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        if (!waiting[i].mIsOverLimits && waiting[i].mHasWork)
            return i;
    }
    return std::nullopt;
}

void ClientBudget::PassTheTurn()
{
    std::vector<Waiter> waiters;
    waiters.reserve(mWaiting.size());
    for (const AutomationConnection* connection : mWaiting)
        waiters.push_back({.mIsOverLimits = connection->IsOverLimits(), .mHasWork = connection->HasWork()});
    const Turn turn{.mIsHeld = mTurnHolder != nullptr,
                    .mIsUsed = mIsTurnUsed,
                    .mIsPastItsTime = std::chrono::steady_clock::now() - mTurnStart >= kLongestTurn};
    const bool areRepliesTaken = !mReplyTaker || !mReplyTaker->IsBehindWithReplies();
    const std::optional<std::size_t> next = NextTurn(waiters, turn, areRepliesTaken);
    if (turn.IsOver())
        mTurnHolder = nullptr;
    if (!next)
        return;
    mTurnHolder = mWaiting[*next];
    mIsTurnUsed = false;
    mTurnStart = std::chrono::steady_clock::now();
    mTurnTimer.start();
    mWaiting.erase(mWaiting.begin() + static_cast<std::ptrdiff_t>(*next));
    mTurnHolder->Resume();
}
