#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

// TCP sockets, on the system's own descriptors, and the web posts of Qt's network library. That library, with the
// Kerberos, proxy and compression libraries that it needs, takes longer to load than the rest of the program's start,
// and most runs use none of it; so the module that wraps it is loaded on first use. GUI thread only, like the objects
// that it makes.

// One connection. Readable data, written data and the disconnection are announced through the event loop, an error at
// once.
class TcpSocket {
public:
    struct Handlers {
        // Bytes, or the end of the input, wait to be read. Announced once, and again only after a read.
        std::function<void()> readyRead;
        std::function<void()> bytesWritten;
        // Reset, failed or ended from this side: nothing more goes either way.
        std::function<void()> disconnected;
        std::function<void()> error;
    };

    virtual ~TcpSocket() = default;

    virtual void SetHandlers(Handlers handlers) = 0;
    virtual quint16 LocalPort() const = 0;
    // Until it is disconnected: the peer may still be written to.
    virtual bool IsConnected() const = 0;
    // At most this much of what has arrived; empty when nothing waits now. Nothing is taken from the system that is not
    // read, so a peer that sends on while nobody reads is held back.
    virtual QByteArray Read(qint64 mostBytes) = 0;
    // Something was announced that no read has taken yet.
    virtual bool HasInput() const = 0;
    // The peer has shut its sending side and all that it sent has been read. It may still be written to.
    virtual bool IsInputEnded() const = 0;
    virtual void Write(const QByteArray& bytes) = 0;
    virtual void Flush() = 0;
    // What waits here to be handed to the system.
    virtual qint64 BytesToWrite() const = 0;
    // Ends the connection at once, dropping what waits to be written.
    virtual void Abort() = 0;
    // Ends the connection once what waits has gone, or at once when it is disconnected.
    virtual void Close() = 0;
    // The name of the last error, as Qt spells it: "RemoteHostClosedError".
    virtual QString ErrorName() const = 0;
};

// Listens on every IPv4 interface.
class TcpListener {
public:
    virtual ~TcpListener() = default;

    // `newConnections` runs whenever connections are waiting. Connections may not take the last few descriptors of
    // the program, which stay free for its other work whatever the listener is doing. When a connection waits and the
    // program or the system has no descriptor left for it, the listener takes none for a moment, or until connections
    // end, and `paused` is told why, once until no connection waits.
    virtual bool Listen(quint16 port, std::function<void()> newConnections,
                        std::function<void(const QString& reason)> paused) = 0;
    virtual bool IsListening() const = 0;
    virtual quint16 Port() const = 0;
    virtual QString ErrorString() const = 0;
    // Empty once none is waiting, or while none can be taken.
    virtual std::unique_ptr<TcpSocket> NextPendingConnection() = 0;
};

// A post under way. Destroying it drops the post, and its handler is not called.
class WebPost {
public:
    virtual ~WebPost() = default;
};

struct WebPostRequest {
    QUrl address;
    QByteArray contentType;
    QByteArray body;
    // No more of an answer is read; a server that sends more is taken to have said all.
    qint64 mostAnswerBytes = 0;
    // A server silent for longer has not accepted the post.
    int longestSilenceMilliseconds = 0;
};

// `accepted` means that the server answered with a status of success; `answer` is empty unless it did.
using WebPostFinished = std::function<void(bool accepted, const QByteArray& answer)>;

class NetworkLibrary {
public:
    virtual ~NetworkLibrary() = default;

    virtual std::unique_ptr<TcpListener> MakeListener() = 0;
    // A redirection is not followed: it would turn the post into a GET, whose success says nothing of the form. The
    // handler is called once, through the event loop, and may destroy the post.
    virtual std::unique_ptr<WebPost> Post(const WebPostRequest& request, WebPostFinished finished) = 0;
};

// Loads the module beside the program on the first call. Null if it cannot be loaded; the reason is logged once.
NetworkLibrary* Network();
