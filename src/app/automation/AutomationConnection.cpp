#include "app/automation/AutomationConnection.h"

#include "foundation/VorskDebug.h"

#include <QMetaEnum>
#include <QTcpSocket>

#include <utility>

namespace {
constexpr qint64 kFileBlockSize = 256 * 1024;
} // namespace

AutomationConnection::AutomationConnection(QTcpSocket* socket, QObject* parent)
    : QObject(parent), mSocket(socket), mPort(socket->localPort())
{
    VORSK_LOG("New Socket Connection, port: %hu", mPort);
    socket->setParent(this);
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);

    // Queued, because a socket announces no bytes while an earlier announcement is being handled, and a command may
    // stay in a dialog for long.
    connect(socket, &QTcpSocket::readyRead, this, &AutomationConnection::SocketReadyReadSlot, Qt::QueuedConnection);
    connect(socket, &QTcpSocket::bytesWritten, this, &AutomationConnection::WriteReplies, Qt::QueuedConnection);
    connect(socket, &QTcpSocket::disconnected, this, &AutomationConnection::SocketDisconnectedSlot,
            Qt::QueuedConnection);
    connect(socket, &QTcpSocket::errorOccurred, this, &AutomationConnection::SocketErrorSlot);
}

void AutomationConnection::SocketWrite(AutomationReply reply)
{
    mReplies.push_back(std::move(reply));
    WriteReplies();
}

void AutomationConnection::Close()
{
    mSocket->abort();
}

void AutomationConnection::SocketReadyReadSlot()
{
    if (!mSocket->isOpen())
        return;
    const QByteArray bytes = mSocket->readAll();
    emit CommandsSignal(mBuffer.Append({bytes.data(), static_cast<std::size_t>(bytes.size())}), mPort);
}

void AutomationConnection::SocketDisconnectedSlot()
{
    VORSK_LOG("Socket on port %hu was disconnected", mPort);
    deleteLater();
}

void AutomationConnection::SocketErrorSlot()
{
    const char* name = QMetaEnum::fromType<QAbstractSocket::SocketError>().valueToKey(mSocket->error());
    VORSK_LOG("An error has occurred with a socket on port %hu. Error: %s", mPort, name ? name : "");
}

void AutomationConnection::WriteReplies()
{
    if (mSocket->state() != QAbstractSocket::ConnectedState) {
        mReplies.clear();
        return;
    }
    for (; !mReplies.empty() && SocketWriteFile(mReplies.front()); mReplies.pop_front())
        mSocket->write(mReplies.front().mLines + (mReplies.front().mSuccess ? "ACK" : "NAK"));
    // The next command may keep the event loop waiting.
    mSocket->flush();
}

bool AutomationConnection::SocketWriteFile(AutomationReply& reply)
{
    while (reply.mFile && !reply.mFile->atEnd()) {
        if (mSocket->bytesToWrite() >= kFileBlockSize)
            return false;
        const QByteArray block = reply.mFile->read(kFileBlockSize);
        if (block.isEmpty()) {
            VORSK_LOG("Could not read the file to send: %s", qUtf8Printable(reply.mFile->errorString()));
            reply.mSuccess = false;
            break;
        }
        mSocket->write(block);
    }
    return true;
}
