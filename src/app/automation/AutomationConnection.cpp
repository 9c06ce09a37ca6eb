#include "app/automation/AutomationConnection.h"

#include "foundation/VorskDebug.h"
#include "network/Network.h"

#include <utility>

namespace {
constexpr qint64 kFileBlockSize = 256 * 1024;
} // namespace

AutomationConnection::AutomationConnection(std::unique_ptr<TcpSocket> socket, QObject* parent)
    : QObject(parent), mSocket(std::move(socket)), mPort(mSocket->LocalPort())
{
    VORSK_LOG("New Socket Connection, port: %hu", mPort);
    // The socket calls these through the event loop, bar the error, so a command may stay in a dialog for long.
    mSocket->SetHandlers({.readyRead = [this] { SocketReadyReadSlot(); },
                          .bytesWritten = [this] { WriteReplies(); },
                          .disconnected = [this] { SocketDisconnectedSlot(); },
                          .error = [this] { SocketErrorSlot(); }});
}

AutomationConnection::~AutomationConnection() = default;

void AutomationConnection::SocketWrite(AutomationReply reply)
{
    mReplies.push_back(std::move(reply));
    WriteReplies();
}

void AutomationConnection::Close()
{
    mSocket->Abort();
}

void AutomationConnection::SocketReadyReadSlot()
{
    if (!mSocket->IsOpen())
        return;
    const QByteArray bytes = mSocket->ReadAll();
    emit CommandsSignal(mBuffer.Append({bytes.data(), static_cast<std::size_t>(bytes.size())}), mPort);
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
    if (!mSocket->IsConnected()) {
        mReplies.clear();
        return;
    }
    for (; !mReplies.empty() && SocketWriteFile(mReplies.front()); mReplies.pop_front())
        mSocket->Write(mReplies.front().mLines + (mReplies.front().mSuccess ? "ACK" : "NAK"));
    // The next command may keep the event loop waiting.
    mSocket->Flush();
}

bool AutomationConnection::SocketWriteFile(AutomationReply& reply)
{
    while (reply.mFile && !reply.mFile->atEnd()) {
        if (mSocket->BytesToWrite() >= kFileBlockSize)
            return false;
        const QByteArray block = reply.mFile->read(kFileBlockSize);
        if (block.isEmpty()) {
            VORSK_LOG("Could not read the file to send: %s", qUtf8Printable(reply.mFile->errorString()));
            reply.mSuccess = false;
            break;
        }
        mSocket->Write(block);
    }
    return true;
}
