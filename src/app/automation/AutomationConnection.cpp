#include "app/automation/AutomationConnection.h"

#include "app/automation/ClientBudget.h"
#include "foundation/VorskDebug.h"
#include "network/Network.h"

#include <QIODevice>

#include <chrono>
#include <utility>

namespace {

// Bytes of commands read at a time, and left waiting in the socket while a client is held back.
constexpr qint64 kReadBlockSize = 16 * 1024;
// What one turn reads at the most: enough for the longest command, so that a turn past the budget can end one.
constexpr qint64 kTurnReadSize = CommandBuffer::kLongestCommand + kReadBlockSize;
// Bytes handed to the socket ahead of what the client has taken; the rest of the replies wait here.
constexpr qint64 kWriteAheadSize = 256 * 1024;
// What may wait here for the socket, of the replies that this connection takes, before the turns past the budget stop:
// every reply comes here, and this client does not keep up with them. Small, since each client that comes as the
// newest and never reads keeps this much past the budget.
constexpr qint64 kMostQueuedForTurns = 32 * 1024;
// The same while the clients together hold more than their budget.
constexpr qint64 kSpentWriteAheadSize = 16 * 1024;
// What a waiting reply costs beyond its text: its entry and the allocation of the text.
constexpr qint64 kReplyOverhead = 128;
// The most commands, and about the longest time, that one connection runs before the others have their turns.
constexpr int kTurnCommands = 256;
constexpr auto kTurnTime = std::chrono::milliseconds(1);

} // namespace

AutomationConnection::AutomationConnection(std::unique_ptr<TcpSocket> socket, ClientBudget& budget, QObject* parent)
    : QObject(parent), mSocket(std::move(socket)), mBudget(budget), mPort(mSocket->LocalPort())
{
    VORSK_LOG("New Socket Connection, port: %hu", mPort);
    // The socket calls these through the event loop, bar the error, so a command may stay in a dialog for long.
    mSocket->SetHandlers({.readyRead = [this] { RunCommands(); },
                          .bytesWritten = [this] { WriteReplies(); },
                          .disconnected = [this] { SocketDisconnectedSlot(); },
                          .error = [this] { SocketErrorSlot(); }});
    mBudget.Join(*this);
}

AutomationConnection::~AutomationConnection()
{
    VORSK_LOG("Socket on port %hu was disconnected", mPort);
    DropReplies();
    mBudget.Leave(*this);
}

void AutomationConnection::SocketWrite(AutomationReply reply, AutomationConnection* asker)
{
    const qint64 weight = reply.mLines.size() + kReplyOverhead;
    const bool holdsFile = reply.mFile != nullptr;
    // A reply whose asker has gone is held for this client all the same.
    if (!asker)
        asker = this;
    asker->mUnsentReplyBytes += weight;
    asker->mUnsentFiles += holdsFile ? 1 : 0;
    mReplies.push_back({std::move(reply), asker, weight, holdsFile});
    mQueuedReplyBytes += weight;
    mQueuedFiles += holdsFile ? 1 : 0;
    WriteReplies();
}

void AutomationConnection::ChargeRepliesHere(const AutomationConnection* asker)
{
    for (UnsentReply& waiting : mReplies) {
        AutomationConnection* const charged = waiting.mAsker;
        if (charged == this || (asker && charged != asker))
            continue;
        waiting.mAsker = this;
        mUnsentReplyBytes += waiting.mWeight;
        mUnsentFiles += waiting.mHoldsFile ? 1 : 0;
        if (charged)
            charged->Uncharge(waiting);
    }
    mBudget.Changed();
}

void AutomationConnection::Close()
{
    mIsAborted = true;
    mSocket->Abort();
}

void AutomationConnection::AwaitReplyLater()
{
    ++mLaterReplies;
}

// The reply went out first, wherever it went; the client may have sent its last command long ago.
void AutomationConnection::ReplyCameLater()
{
    --mLaterReplies;
    Resume();
}

bool AutomationConnection::IsOverLimits() const
{
    return mUnsentReplyBytes > kMostUnsentReplyBytes || mUnsentFiles >= kMostUnsentFiles;
}

bool AutomationConnection::IsBehindWithReplies() const
{
    return mQueuedReplyBytes > kMostQueuedForTurns || mQueuedFiles >= kMostUnsentFiles;
}

bool AutomationConnection::HasWork() const
{
    return !mIsAborted && !IsCommandUnderWay() && (!mCommands.IsEmpty() || mSocket->HasInput());
}

qint64 AutomationConnection::HeldBytes() const
{
    return mUnsentReplyBytes + mTakenCommandBytes + static_cast<qint64>(mCommands.Size() + mBuffer.HeldSize()) +
           mSocket->BytesToWrite();
}

void AutomationConnection::Resume()
{
    if (std::exchange(mIsTurnQueued, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            mIsTurnQueued = false;
            RunCommands();
        },
        Qt::QueuedConnection);
}

// A command may open a dialog, whose event loop calls this again. Until it has closed, and until a command that is
// answered later has its reply, nothing more is run: what this turn has taken, and what comes meanwhile, waits and
// runs afterwards in order, when the turn goes on or the connection is resumed.
void AutomationConnection::RunCommands()
{
    if (IsCommandUnderWay()) {
        ReadAhead();
        return;
    }
    const QPointer self(this);
    const auto turnEnd = std::chrono::steady_clock::now() + kTurnTime;
    CommandBatch batch;
    qint64 taken = 0;
    qint64 readThisTurn = 0;
    ++mRunningTurns;
    for (int run = 0; !mIsAborted && (run > 0 || MayGoOn()); ++run) {
        if (run == kTurnCommands || std::chrono::steady_clock::now() > turnEnd) {
            Resume();
            break;
        }
        if (IsOverLimits() && !MayGoOn())
            break;
        if (batch.IsEmpty()) {
            if (!ReadCommands(readThisTurn))
                break;
            batch = std::exchange(mCommands, {});
            mTakenCommandBytes += static_cast<qint64>(batch.Size()) - taken;
            taken = static_cast<qint64>(batch.Size());
        }
        const std::string command = batch.TakeFirst();
        mIsCommandRunning = true;
        emit CommandSignal(this, command);
        if (!self)
            return;
        mIsCommandRunning = false;
        // Its reply resumes the connection.
        if (mLaterReplies > 0)
            break;
    }
    // They came before whatever a turn within this one left.
    mCommands.Prepend(std::move(batch));
    mTakenCommandBytes -= taken;
    --mRunningTurns;
    mBudget.TurnEnded(*this);
    FinishIfDone();
    mBudget.Changed();
}

bool AutomationConnection::MayGoOn()
{
    const bool isOverLimits = IsOverLimits();
    if (!isOverLimits && mBudget.MayRead(*this)) {
        mIsHoldBackLogged = false;
        return true;
    }
    if (!std::exchange(mIsHoldBackLogged, true)) {
        if (isOverLimits)
            VORSK_LOG("Socket on port %hu is not read until the client takes its replies", mPort);
        else
            VORSK_LOG("Socket on port %hu is not read while the clients together hold too much", mPort);
    }
    mBudget.Wait(*this);
    return false;
}

// What is left past the turn's share is announced again by the socket.
bool AutomationConnection::ReadCommands(qint64& readThisTurn)
{
    while (mCommands.IsEmpty() && readThisTurn < kTurnReadSize) {
        const qint64 read = ReadBlock();
        if (read == 0)
            break;
        readThisTurn += read;
    }
    return !mCommands.IsEmpty();
}

// So that what the client sent after the command that is under way still runs if it closes or resets the connection
// meanwhile, that is read as far as one turn's share, unless the client is held back. The rest stays in the socket,
// which announces it again only once this reads, and the client's sends block.
void AutomationConnection::ReadAhead()
{
    const auto waitingBytes = [this] { return static_cast<qint64>(mCommands.Size() + mBuffer.UnfinishedSize()); };
    while (!mIsAborted && waitingBytes() < kTurnReadSize && !IsOverLimits() && mBudget.MayRead(*this) &&
           ReadBlock() > 0) {
    }
    mBudget.Changed();
}

// The commands that the block completes go after those that wait. Returns the bytes read.
qint64 AutomationConnection::ReadBlock()
{
    const QByteArray bytes = mSocket->Read(kReadBlockSize);
    if (bytes.isEmpty())
        return 0;
    mReadBytes += bytes.size();
    mBudget.Read(bytes.size());
    CommandBatch completed = mBuffer.Append({bytes.data(), static_cast<std::size_t>(bytes.size())});
    completed.Prepend(std::exchange(mCommands, {}));
    mCommands = std::move(completed);
    return bytes.size();
}

// Once the client sends no more and all it sent has run and been answered, or the server has ended the connection. A
// reply that comes later is waited for only while it could still reach the client.
void AutomationConnection::FinishIfDone()
{
    const bool sendsNoMore = mIsAborted || mSocket->IsInputEnded();
    const bool repliesGone = !mSocket->IsConnected() || (mReplies.empty() && mSocket->BytesToWrite() == 0);
    const bool awaitsLater = mLaterReplies > 0 && mSocket->IsConnected();
    if (sendsNoMore && mRunningTurns == 0 && (mIsAborted || mCommands.IsEmpty()) && !AwaitsReplies() && !awaitsLater &&
        repliesGone) {
        mSocket->Close();
        deleteLater();
    }
}

// The replies that wait here can no longer go, so those who asked may go on. What the client sent still runs.
void AutomationConnection::SocketDisconnectedSlot()
{
    WriteReplies();
    Resume();
}

void AutomationConnection::SocketErrorSlot()
{
    VORSK_LOG("An error has occurred with a socket on port %hu. Error: %s", mPort,
              qUtf8Printable(mSocket->ErrorName()));
}

void AutomationConnection::WriteReplies()
{
    if (!mSocket->IsConnected()) {
        DropReplies();
        mBudget.Changed();
        return;
    }
    const qint64 writeAhead = mBudget.IsSpent() ? kSpentWriteAheadSize : kWriteAheadSize;
    while (!mReplies.empty() && mSocket->BytesToWrite() < writeAhead) {
        AutomationReply& reply = mReplies.front().mReply;
        if (reply.mFile) {
            WriteFileBlock(reply);
            continue;
        }
        mSocket->Write(reply.mLines + (reply.mSuccess ? "ACK" : "NAK"));
        ForgetFirstReply();
    }
    // The next command may keep the event loop waiting.
    mSocket->Flush();
    if (mReplies.empty() && mSocket->BytesToWrite() == 0)
        FinishIfDone();
    mBudget.Changed();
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
    while (!mReplies.empty())
        ForgetFirstReply();
}

void AutomationConnection::ForgetFirstReply()
{
    const UnsentReply sent = std::move(mReplies.front());
    mReplies.pop_front();
    mQueuedReplyBytes -= sent.mWeight;
    mQueuedFiles -= sent.mHoldsFile ? 1 : 0;
    if (AutomationConnection* const asker = sent.mAsker)
        asker->Uncharge(sent);
}

void AutomationConnection::Uncharge(const UnsentReply& reply)
{
    mUnsentReplyBytes -= reply.mWeight;
    mUnsentFiles -= reply.mHoldsFile ? 1 : 0;
    // Through the event loop: this may be called while one of this client's commands runs. The budget resumes a
    // client that was held back; one that sends no more may be done now.
    if (!AwaitsReplies() && (mIsAborted || mSocket->IsInputEnded()))
        Resume();
}
