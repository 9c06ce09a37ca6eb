#pragma once

#include <QByteArray>
#include <QTcpServer>
#include <QUrl>

#include <deque>
#include <vector>

// An HTTP server on the loopback interface, served by the event loop. It keeps what it receives.
class LoopbackWebServer {
public:
    struct Request {
        QByteArray mHead;
        QByteArray mBody;
    };

    LoopbackWebServer();

    QUrl GetAddress(const QString& path) const;

    // Each request takes the next answer, or "200 OK" when there is none left.
    void AddAnswer(const QByteArray& body, const QByteArray& status = "200 OK");
    // The same, but it promises more than it sends and keeps the connection open.
    void AddEndlessAnswer(const QByteArray& beginning);

    std::vector<Request> mRequests;
    // The connections that the client has closed, after it has read the answer or given up.
    int mEndedConnections = 0;

private:
    void Serve(QTcpSocket& socket);

    std::deque<QByteArray> mAnswers;
    QTcpServer mServer;
};
