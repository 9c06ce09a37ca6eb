#pragma once

#include "app/automation/AutomationReply.h"
#include "app/automation/CommandBuffer.h"

#include <QObject>
#include <QPointer>

#include <deque>
#include <memory>
#include <string>

class ClientBudget;
class TcpSocket;

// One client. Once the client has shut its sending side, and the commands that came before have run and been answered
// (those answered once their work has ended, such as a capture, too) and their replies have gone, the connection closes
// and deletes itself with all that it has buffered. Only a reset or an error drops the replies that wait for it; the
// commands that it sent still run.
//
// What a client can make the program hold is bounded. Its commands are read a block at a time, and they are not read
// at all while too much of what they were answered still waits to be sent, on whichever connection took the replies,
// or while it holds much of what the budget of all clients allows. The client's own sends then block, as with any TCP
// server, and go on once it reads.
//
// The commands of one connection run one after another, in the order in which they came: the next starts only once the
// one before has been answered, also when that one waits in a dialog, or returns and is answered once its work has
// ended. Meanwhile what this client sends on is read as far as one turn's share, and the rest waits in the network's
// buffers. They run in turns of a few hundred, or of about a millisecond, between which the event loop serves the
// other connections and the window.
class AutomationConnection : public QObject {
    Q_OBJECT

public:
    // The limits on a client's unsent replies, beyond which its commands wait unread. Each unsent file holds an open
    // file of the program's.
    static constexpr qint64 kMostUnsentReplyBytes = 4 << 20;
    static constexpr int kMostUnsentFiles = 16;

    AutomationConnection(std::unique_ptr<TcpSocket> socket, ClientBudget& budget, QObject* parent);
    ~AutomationConnection() override;

    // Replies go out in order. A file is read only as fast as the client takes it. Until it has gone, the reply counts
    // against the limits of the connection whose command it answers, if that is known and still open, and otherwise
    // against this one.
    void SocketWrite(AutomationReply reply, AutomationConnection* asker);
    // The replies that wait here and count against `asker`, or against anyone when it is null, count against this
    // connection from now on: as when a newer connection takes the replies, so that those left here hold back nobody
    // but this client, or when the asker leaves, so that what waits still counts.
    void ChargeRepliesHere(const AutomationConnection* asker = nullptr);
    void Close();
    // One of this client's commands has returned without its reply, which comes once its work has ended; until then
    // the connection stays open for it.
    void AwaitReplyLater();
    void ReplyCameLater();

    // True while this client's commands wait unread because too much of what they were answered is unsent.
    bool IsOverLimits() const;
    // More replies wait here to be handed to the socket than a turn past the budget may add to.
    bool IsBehindWithReplies() const;
    // Whether replies to this client's commands wait anywhere.
    bool AwaitsReplies() const { return mUnsentReplyBytes > 0 || mUnsentFiles > 0; }
    // Whether a turn would find something to do: commands read and not yet run, or input that waits, and no command of
    // this client's that has not been answered.
    bool HasWork() const;
    // All that the program holds for this client: the replies to its commands wherever they wait, the commands that
    // have not run or not ended, and what waits to be handed to its socket.
    qint64 HeldBytes() const;
    // All that it has read of the client's commands.
    qint64 ReadBytes() const { return mReadBytes; }
    // Runs the commands that wait, in a turn of their own.
    void Resume();
    quint16 Port() const { return mPort; }

signals:
    // One command, in the order in which they came. A receiver may run an event loop, during which the connection can
    // be deleted, and the commands of other connections are emitted; this connection's next command waits for it.
    void CommandSignal(AutomationConnection* asker, const std::string& command);

private:
    struct UnsentReply {
        AutomationReply mReply;
        QPointer<AutomationConnection> mAsker;
        qint64 mWeight;
        bool mHoldsFile;
    };

    void RunCommands();
    // One of this client's commands runs, or waits for its work to end to be answered.
    bool IsCommandUnderWay() const { return mIsCommandRunning || mLaterReplies > 0; }
    // False when no complete command has come. A turn reads a bounded amount, which `readThisTurn` counts.
    bool ReadCommands(qint64& readThisTurn);
    void ReadAhead();
    qint64 ReadBlock();
    // While it returns false, the commands wait until the connection is resumed.
    bool MayGoOn();
    void FinishIfDone();
    void SocketDisconnectedSlot();
    void SocketErrorSlot();
    void WriteReplies();
    void WriteFileBlock(AutomationReply& reply);
    void DropReplies();
    // The first reply has gone, or can no longer go.
    void ForgetFirstReply();
    // A reply charged to this client has gone, or is charged to another.
    void Uncharge(const UnsentReply& reply);

    std::unique_ptr<TcpSocket> mSocket;
    ClientBudget& mBudget;
    // The socket forgets it when it closes.
    quint16 mPort;
    CommandBuffer mBuffer;
    CommandBatch mCommands;
    // The commands that running turns have taken, counted as they were taken.
    qint64 mTakenCommandBytes = 0;
    qint64 mReadBytes = 0;
    int mRunningTurns = 0;
    // A command has been handed out and has not returned; one at a time.
    bool mIsCommandRunning = false;
    // Commands that have returned and wait for their work to end to be answered.
    int mLaterReplies = 0;
    bool mIsTurnQueued = false;
    // The server has ended the connection: what the client sent is dropped.
    bool mIsAborted = false;
    std::deque<UnsentReply> mReplies;
    // Of the replies that wait here, whoever asked.
    qint64 mQueuedReplyBytes = 0;
    int mQueuedFiles = 0;
    // Of the replies to this client's commands, wherever they wait.
    qint64 mUnsentReplyBytes = 0;
    int mUnsentFiles = 0;
    bool mIsHoldBackLogged = false;
};
