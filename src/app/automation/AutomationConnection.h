#pragma once

#include "app/automation/AutomationReply.h"
#include "app/automation/CommandBuffer.h"

#include <QObject>
#include <QPointer>

#include <deque>
#include <memory>
#include <string>

class TcpSocket;

// One client. It deletes itself, with all that it has buffered, when the connection closes.
//
// What a client can make the program hold is bounded. Its commands are read a block at a time, and they are not read
// at all while too much of what they were answered still waits to be sent, on whichever connection took the replies.
// The client's own sends then block, as with any TCP server, and go on once it reads.
class AutomationConnection : public QObject {
    Q_OBJECT

public:
    // The limits on a client's unsent replies, beyond which its commands wait unread. Each unsent file holds an open
    // file of the program's.
    static constexpr qint64 kMostUnsentReplyBytes = 4 << 20;
    static constexpr int kMostUnsentFiles = 16;

    AutomationConnection(std::unique_ptr<TcpSocket> socket, QObject* parent);
    ~AutomationConnection() override;

    // Replies go out in order. A file is read only as fast as the client takes it. Until it has gone, the reply counts
    // against the limits of the connection whose command it answers, if that is known and still open.
    void SocketWrite(AutomationReply reply, AutomationConnection* asker);
    void Close();

    // True while this client's commands wait unread because too much of what they were answered is unsent.
    bool IsHeldBack() const;
    quint16 Port() const { return mPort; }

signals:
    // One command, in the order in which they came. A receiver may run an event loop, during which this can be emitted
    // again with the commands that follow, and the connection can be deleted.
    void CommandSignal(AutomationConnection* asker, const std::string& command);

private:
    struct UnsentReply {
        AutomationReply mReply;
        QPointer<AutomationConnection> mAsker;
        qint64 mWeight;
        bool mHoldsFile;
    };

    void RunCommands();
    // False when no complete command has come.
    bool ReadCommands();
    void SocketDisconnectedSlot();
    void SocketErrorSlot();
    void WriteReplies();
    void WriteFileBlock(AutomationReply& reply);
    void DropReplies();
    void ForgetSent(const UnsentReply& sent);

    std::unique_ptr<TcpSocket> mSocket;
    // The socket forgets it when it closes.
    quint16 mPort;
    CommandBuffer mBuffer;
    std::deque<std::string> mCommands;
    std::deque<UnsentReply> mReplies;
    // Of the replies to this client's commands, wherever they wait.
    qint64 mUnsentReplyBytes = 0;
    int mUnsentFiles = 0;
    bool mIsHoldBackLogged = false;
};
