#include "support/app/LoopbackWebServer.h"

#include <QRegularExpression>
#include <QTcpSocket>

#include <stdexcept>

namespace {

QByteArray Head(const QByteArray& status, qint64 length)
{
    return "HTTP/1.1 " + status + "\r\nConnection: close\r\nContent-Length: " + QByteArray::number(length) + "\r\n\r\n";
}

} // namespace

LoopbackWebServer::LoopbackWebServer()
{
    if (!mServer.listen(QHostAddress::LocalHost))
        throw std::runtime_error("no port to listen on");
    QObject::connect(&mServer, &QTcpServer::newConnection, [this] {
        while (QTcpSocket* socket = mServer.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, &mServer, [this, socket] { Serve(*socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, &mServer, [this] { ++mEndedConnections; });
        }
    });
}

QUrl LoopbackWebServer::GetAddress(const QString& path) const
{
    return QUrl(QString("http://127.0.0.1:%1%2").arg(mServer.serverPort()).arg(path));
}

void LoopbackWebServer::AddAnswer(const QByteArray& body, const QByteArray& status)
{
    mAnswers.push_back(Head(status, body.size()) + body);
}

void LoopbackWebServer::AddEndlessAnswer(const QByteArray& beginning)
{
    mAnswers.push_back(Head("200 OK", qint64{1} << 40) + beginning);
}

void LoopbackWebServer::Serve(QTcpSocket& socket)
{
    const QByteArray beginning = socket.peek(4096);
    const qsizetype headSize = beginning.indexOf("\r\n\r\n") + 4;
    const QRegularExpressionMatch length = QRegularExpression("Content-Length: (\\d+)\r").match(beginning);
    if (headSize < 4 || socket.bytesAvailable() < headSize + length.captured(1).toInt())
        return;

    mRequests.push_back({socket.read(headSize), socket.readAll()});
    if (mAnswers.empty())
        AddAnswer("");
    socket.write(mAnswers.front());
    mAnswers.pop_front();
}
