#pragma once

#include <QObject>
#include <QTimer>
#include <QtGlobal>

#include <chrono>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

class AutomationConnection;

// What all clients together make the server hold: the replies that wait to be sent, the commands read and not yet run,
// unfinished commands, and what waits in the connections' socket buffers. Past the budget, the connections that hold
// more than an even share are not read until the others have taken their replies, and past it by more than such a
// share, none that holds anything is; one that holds nothing is always read, so a new client is always heard. So that
// what they hold can drain even when every holder is above its share, one of those that wait, in the order in which
// they came to wait, has a turn at a time. A turn ends once its share has been read and run, or after kLongestTurn,
// whether or not its replies have gone: a client that never reads them has them held against its own limits. The next
// turn comes only while the connection that takes the replies keeps up with them, since every reply goes there. Once
// much of what was held, or many connections, have gone, the freed memory is handed back to the system, whoever stays.
class ClientBudget : public QObject {
public:
    static constexpr qint64 kMostHeldBytes = 32 << 20;
    // About the longest that a turn past the budget lasts, as when its command waits in a dialog.
    static constexpr auto kLongestTurn = std::chrono::seconds(1);

    ClientBudget();

    // Whether a connection that holds this much may read more, while all hold the total and that many hold anything,
    // unless it has the turn past the budget. Clients that never drain keep their shares, so that newcomers may not
    // take shares of a budget that is spent: what all hold stays within the budget and one share, and what each
    // newcomer reads before it holds anything.
    static bool MayRead(qint64 held, qint64 total, int holders);

    // What the turn past the budget looks at in each connection that waits.
    struct Waiter {
        bool mIsOverLimits;
        bool mHasWork;
    };
    struct Turn {
        bool mIsHeld;
        // Its share has been read and run.
        bool mIsUsed;
        bool mIsPastItsTime;

        bool IsOver() const { return !mIsHeld || mIsUsed || mIsPastItsTime; }
    };
    // Which of those that wait, in the order in which they came to wait, has the turn past the budget next: none while
    // the turn is not over, or while the replies of the turns before wait on the connection that takes them, and none
    // that waits for its own replies or has nothing to do, so that idle clients do not take turns over and over.
    static std::optional<std::size_t> NextTurn(std::span<const Waiter> waiting, Turn turn, bool areRepliesTaken);

    void Join(AutomationConnection& connection);
    void Leave(AutomationConnection& connection);
    // Every reply goes to this connection, whichever asked.
    void TakesReplies(AutomationConnection& connection);
    bool MayRead(const AutomationConnection& connection);
    // As last counted, which is recent enough to decide how far ahead of the client to write.
    bool IsSpent() const { return mIsSpent; }

    // The connection holds back its commands until it may read again, when it is resumed.
    void Wait(AutomationConnection& connection);
    void TurnEnded(const AutomationConnection& connection);
    // Bytes of commands taken from a client. Long commands, read and dropped or run, leave the allocator's memory in
    // pieces that it does not hand back by itself, even when the clients never held much at a time.
    void Read(qint64 bytes) { mFreedSinceHandBack += bytes; }
    // Something has been freed, or a turn has ended.
    void Changed();

private:
    qint64 CountHeld(int& holders);
    void Review();
    void PassTheTurn();
    void HandBackMemory(qint64 total);

    std::vector<AutomationConnection*> mConnections;
    std::vector<AutomationConnection*> mWaiting;
    AutomationConnection* mReplyTaker = nullptr;
    // The one that may read past the budget, until its turn is over.
    AutomationConnection* mTurnHolder = nullptr;
    bool mIsTurnUsed = false;
    std::chrono::steady_clock::time_point mTurnStart;
    // Ends a turn that is not used in time.
    QTimer mTurnTimer;
    bool mIsReviewQueued = false;
    bool mIsSpent = false;
    // The most held since memory was last handed back, and what was freed since: the commands read and the
    // connections that have gone.
    qint64 mPeak = 0;
    qint64 mFreedSinceHandBack = 0;
    std::chrono::steady_clock::time_point mLastHandBack;
    // Hands back what was freed since, once the least time between hand-backs has passed.
    QTimer mHandBackTimer;
};
