#include "app/automation/AutomationConnection.h"

#include "foundation/VorskDebug.h"
#include "network/Network.h"

#include <QIODevice>

#include <iterator>
#include <utility>

namespace {

// Bytes of commands read at a time, and left waiting in the socket while a client is held back.
constexpr qint64 kReadBlockSize = 64 * 1024;
// Bytes handed to the socket ahead of what the client has taken; the rest of the replies wait here.
constexpr qint64 kWriteAheadSize = 256 * 1024;
// What a waiting reply costs beyond its text: its entry and the allocation of the text.
constexpr qint64 kReplyOverhead = 128;

} // namespace

AutomationConnection::AutomationConnection(std::unique_ptr<TcpSocket> socket, QObject* parent)
    : QObject(parent), mSocket(std::move(socket)), mPort(mSocket->LocalPort())
{
    VORSK_LOG("New Socket Connection, port: %hu", mPort);
    mSocket->SetReadBufferSize(kReadBlockSize);
    // The socket calls these through the event loop, bar the error, so a command may stay in a dialog for long.
    mSocket->SetHandlers({.readyRead = [this] { RunCommands(); },
                          .bytesWritten = [this] { WriteReplies(); },
                          .disconnected = [this] { SocketDisconnectedSlot(); },
                          .error = [this] { SocketErrorSlot(); }});
}

AutomationConnection::~AutomationConnection()
{
    DropReplies();
}

void AutomationConnection::SocketWrite(AutomationReply reply, AutomationConnection* asker)
{
    const qint64 weight = reply.mLines.size() + kReplyOverhead;
    const bool holdsFile = reply.mFile != nullptr;
    if (asker) {
        asker->mUnsentReplyBytes += weight;
        asker->mUnsentFiles += holdsFile ? 1 : 0;
    }
    mReplies.push_back({std::move(reply), asker, weight, holdsFile});
    WriteReplies();
}

void AutomationConnection::Close()
{
    mSocket->Abort();
}

bool AutomationConnection::IsHeldBack() const
{
    return mUnsentReplyBytes > kMostUnsentReplyBytes || mUnsentFiles >= kMostUnsentFiles;
}

// A command may open a dialog, whose event loop calls this again. The commands read before it wait for it to close,
// while those that come meanwhile are read and run at once.
void AutomationConnection::RunCommands()
{
    const QPointer self(this);
    std::deque<std::string> batch;
    while (self && mSocket->IsOpen()) {
        if (IsHeldBack()) {
            // They came before whatever a call within this one left.
            mCommands.insert(mCommands.begin(), std::make_move_iterator(batch.begin()),
                             std::make_move_iterator(batch.end()));
            if (!std::exchange(mIsHoldBackLogged, true))
                VORSK_LOG("Socket on port %hu is not read until the client takes its replies", mPort);
            return;
        }
        if (batch.empty()) {
            if (!ReadCommands())
                return;
            batch = std::exchange(mCommands, {});
        }
        const std::string command = std::move(batch.front());
        batch.pop_front();
        emit CommandSignal(this, command);
    }
}

bool AutomationConnection::ReadCommands()
{
    while (mCommands.empty() && mSocket->BytesAvailable() > 0) {
        const QByteArray bytes = mSocket->Read(kReadBlockSize);
        for (std::string& command : mBuffer.Append({bytes.data(), static_cast<std::size_t>(bytes.size())}))
            mCommands.push_back(std::move(command));
    }
    return !mCommands.empty();
}

void AutomationConnection::SocketDisconnectedSlot()
{
    VORSK_LOG("Socket on port %hu was disconnected", mPort);
    deleteLater();
}

void AutomationConnection::SocketErrorSlot()
{
    VORSK_LOG("An error has occurred with a socket on port %hu. Error: %s", mPort,
              qUtf8Printable(mSocket->ErrorName()));
}

void AutomationConnection::WriteReplies()
{
    if (!mSocket->IsConnected())
        return DropReplies();
    while (!mReplies.empty() && mSocket->BytesToWrite() < kWriteAheadSize) {
        AutomationReply& reply = mReplies.front().mReply;
        if (reply.mFile) {
            WriteFileBlock(reply);
            continue;
        }
        mSocket->Write(reply.mLines + (reply.mSuccess ? "ACK" : "NAK"));
        const UnsentReply sent = std::move(mReplies.front());
        mReplies.pop_front();
        ForgetSent(sent);
    }
    // The next command may keep the event loop waiting.
    mSocket->Flush();
}

// Closes the file once it has all gone, or once it cannot be read on.
void AutomationConnection::WriteFileBlock(AutomationReply& reply)
{
    const QByteArray block = reply.mFile->read(kWriteAheadSize);
    if (block.isEmpty() && !reply.mFile->atEnd()) {
        VORSK_LOG("Could not read the file to send: %s", qUtf8Printable(reply.mFile->errorString()));
        reply.mSuccess = false;
    }
    mSocket->Write(block);
    if (block.isEmpty() || reply.mFile->atEnd())
        reply.mFile.reset();
}

void AutomationConnection::DropReplies()
{
    while (!mReplies.empty()) {
        const UnsentReply dropped = std::move(mReplies.front());
        mReplies.pop_front();
        ForgetSent(dropped);
    }
}

void AutomationConnection::ForgetSent(const UnsentReply& sent)
{
    AutomationConnection* asker = sent.mAsker;
    if (!asker)
        return;
    const bool wasHeldBack = asker->IsHeldBack();
    asker->mUnsentReplyBytes -= sent.mWeight;
    asker->mUnsentFiles -= sent.mHoldsFile ? 1 : 0;
    // Through the event loop: this may be called while one of the asker's commands runs.
    if (wasHeldBack && !asker->IsHeldBack()) {
        asker->mIsHoldBackLogged = false;
        QMetaObject::invokeMethod(asker, &AutomationConnection::RunCommands, Qt::QueuedConnection);
    }
}
