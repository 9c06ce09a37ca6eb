#pragma once

#include <QObject>
#include <QtGlobal>

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

class AutomationConnection;

// What all clients together make the server hold: the replies that wait to be sent, the commands read and not yet run,
// unfinished commands, and what waits in the connections' socket buffers. Past the budget, the connections that hold
// more than an even share are not read until the others have taken their replies; one that holds nothing is always
// read, so a new client is always heard. So that what they hold can drain even when every holder is above its share,
// one of those that wait, in the order in which they came to wait, has a turn at a time, and the next comes once its
// turn has ended and its replies have gone. Once much of what was held has gone, the freed memory is handed back to the
// system.
class ClientBudget : public QObject {
public:
    static constexpr qint64 kMostHeldBytes = 32 << 20;

    // Whether a connection that holds this much may read more, while all hold the total and that many hold anything,
    // unless it has the turn past the budget.
    static bool MayRead(qint64 held, qint64 total, int holders);

    // What the turn past the budget looks at in each connection that waits.
    struct Waiter {
        bool mIsOverLimits;
        bool mHasWork;
    };
    // Which of those that wait, in the order in which they came to wait, has the turn past the budget next: none while
    // the one that has it has neither ended its turn nor been sent its replies, and none that waits for its own
    // replies or has nothing to do, so that idle clients do not take turns over and over.
    static std::optional<std::size_t> NextTurn(std::span<const Waiter> waiting, bool isTurnOver);

    void Join(AutomationConnection& connection);
    void Leave(AutomationConnection& connection);
    bool MayRead(const AutomationConnection& connection);
    // As last counted, which is recent enough to decide how far ahead of the client to write.
    bool IsSpent() const { return mIsSpent; }

    // The connection holds back its commands until it may read again, when it is resumed.
    void Wait(AutomationConnection& connection);
    void TurnEnded(const AutomationConnection& connection);
    // Bytes of commands taken from a client. Long commands, read and dropped or run, leave the allocator's memory in
    // pieces that it does not hand back by itself, even when the clients never held much at a time.
    void Read(qint64 bytes) { mReadSinceHandBack += bytes; }
    // Something has been freed, or a turn has ended.
    void Changed();

private:
    qint64 CountHeld(int& holders);
    void Review();
    void PassTheTurn();

    std::vector<AutomationConnection*> mConnections;
    std::vector<AutomationConnection*> mWaiting;
    // The one that may read past the budget, until its turn has ended and its replies have gone.
    AutomationConnection* mTurnHolder = nullptr;
    bool mIsTurnUsed = false;
    bool mIsReviewQueued = false;
    bool mIsSpent = false;
    // The most held since memory was last handed back, and what was read since.
    qint64 mPeak = 0;
    qint64 mReadSinceHandBack = 0;
};
