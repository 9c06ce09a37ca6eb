#pragma once

#include "network/Network.h"

#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>

// The TCP side of the network library, over Qt's classes.
class QtTcpSocket : public TcpSocket {
public:
    // Takes over the socket.
    explicit QtTcpSocket(QTcpSocket* socket);

    void SetHandlers(Handlers handlers) override;
    quint16 LocalPort() const override { return mSocket->localPort(); }
    bool IsOpen() const override { return mSocket->isOpen(); }
    bool IsConnected() const override { return mSocket->state() == QAbstractSocket::ConnectedState; }
    QByteArray Read(qint64 mostBytes) override { return mSocket->read(mostBytes); }
    qint64 BytesAvailable() const override { return mSocket->bytesAvailable(); }
    void SetReadBufferSize(qint64 bytes) override { mSocket->setReadBufferSize(bytes); }
    void Write(const QByteArray& bytes) override { mSocket->write(bytes); }
    void Flush() override { mSocket->flush(); }
    qint64 BytesToWrite() const override { return mSocket->bytesToWrite(); }
    void Abort() override { mSocket->abort(); }
    QString ErrorName() const override;

private:
    // Owns the socket, and ends the handlers' connections with it.
    QObject mOwner;
    QTcpSocket* mSocket;
    Handlers mHandlers;
};

class QtTcpListener : public TcpListener {
public:
    bool Listen(quint16 port, std::function<void()> newConnections) override;
    bool IsListening() const override { return mServer.isListening(); }
    quint16 Port() const override { return mServer.serverPort(); }
    QString ErrorString() const override { return mServer.errorString(); }
    std::unique_ptr<TcpSocket> NextPendingConnection() override;

private:
    QTcpServer mServer;
};
