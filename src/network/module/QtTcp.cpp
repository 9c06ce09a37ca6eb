#include "network/module/QtTcp.h"

#include <QMetaEnum>

QtTcpSocket::QtTcpSocket(QTcpSocket* socket) : mSocket(socket)
{
    socket->setParent(&mOwner);
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
}

void QtTcpSocket::SetHandlers(Handlers handlers)
{
    mHandlers = std::move(handlers);
    mSocket->disconnect(&mOwner);
    // Queued, because a socket announces no bytes while an earlier announcement is being handled, and a handler may
    // stay in a dialog for long.
    const auto call = [this](std::function<void()> Handlers::*handler) {
        return [this, handler] {
            if (mHandlers.*handler)
                (mHandlers.*handler)();
        };
    };
    QObject::connect(mSocket, &QTcpSocket::readyRead, &mOwner, call(&Handlers::readyRead), Qt::QueuedConnection);
    QObject::connect(mSocket, &QTcpSocket::bytesWritten, &mOwner, call(&Handlers::bytesWritten), Qt::QueuedConnection);
    QObject::connect(mSocket, &QTcpSocket::disconnected, &mOwner, call(&Handlers::disconnected), Qt::QueuedConnection);
    QObject::connect(mSocket, &QTcpSocket::errorOccurred, &mOwner, call(&Handlers::error));
}

QString QtTcpSocket::ErrorName() const
{
    const char* name = QMetaEnum::fromType<QAbstractSocket::SocketError>().valueToKey(mSocket->error());
    return name ? QString::fromLatin1(name) : QString();
}

bool QtTcpListener::Listen(quint16 port, std::function<void()> newConnections)
{
    QObject::connect(&mServer, &QTcpServer::newConnection, &mServer, std::move(newConnections));
    return mServer.listen(QHostAddress::AnyIPv4, port);
}

std::unique_ptr<TcpSocket> QtTcpListener::NextPendingConnection()
{
    QTcpSocket* socket = mServer.nextPendingConnection();
    return socket ? std::make_unique<QtTcpSocket>(socket) : nullptr;
}
