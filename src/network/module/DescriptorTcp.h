#pragma once

#include "network/Network.h"
#include "platform/SpareDescriptors.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <deque>
#include <memory>
#include <vector>

// What a listener's connections tell it when they give their descriptors back.
struct DescriptorReturns {
    std::function<void()> returned;
};

// TCP on the system's descriptors, watched by the event loop. Qt's sockets take an end of input for a close and give
// up the descriptor with it, and its server tries again and again to take a connection that no descriptor is left for.
class DescriptorSocket : public TcpSocket {
public:
    DescriptorSocket(int descriptor, std::shared_ptr<DescriptorReturns> returns);
    ~DescriptorSocket() override;

    void SetHandlers(Handlers handlers) override { mHandlers = std::move(handlers); }
    quint16 LocalPort() const override { return mPort; }
    bool IsConnected() const override { return mDescriptor >= 0 && !mIsWriteFailed; }
    QByteArray Read(qint64 mostBytes) override;
    bool HasInput() const override { return mHasInput; }
    bool IsInputEnded() const override { return mIsInputEnded || mDescriptor < 0; }
    void Write(const QByteArray& bytes) override;
    void Flush() override { Send(); }
    qint64 BytesToWrite() const override { return mUnsentBytes; }
    void Abort() override;
    void Close() override;
    QString ErrorName() const override;

private:
    // Through the event loop: a handler may run a dialog, or end the connection.
    void Announce(std::function<void()> Handlers::*handler);
    void InputArrived();
    // True if all that waited has gone, or can no longer go.
    bool Send();
    // What arrived before may still be read.
    void FailWriting(int error);
    void Fail(int error);
    void Release();

    int mDescriptor;
    quint16 mPort = 0;
    std::shared_ptr<DescriptorReturns> mReturns;
    Handlers mHandlers;
    // Ends the announcements that wait in the event loop.
    QObject mOwner;
    QSocketNotifier mReadNotifier;
    QSocketNotifier mWriteNotifier;
    bool mHasInput = false;
    bool mIsInputEnded = false;
    bool mClosesWhenSent = false;
    bool mIsWriteFailed = false;
    int mError = 0;
    std::deque<QByteArray> mUnsent;
    qint64 mUnsentBytes = 0;
    // Of the first block, already sent.
    qint64 mSentOfFirst = 0;
};

class DescriptorListener : public TcpListener {
public:
    DescriptorListener();
    ~DescriptorListener() override;

    bool Listen(quint16 port, std::function<void()> newConnections,
                std::function<void(const QString& reason)> paused) override;
    bool IsListening() const override { return mDescriptor >= 0; }
    quint16 Port() const override { return mPort; }
    QString ErrorString() const override { return mErrorString; }
    std::unique_ptr<TcpSocket> NextPendingConnection() override;

    // Descriptors that connections may not take, so that when they have taken all others, the program can still save,
    // export and show why something failed. They are free whatever the listener does: it holds them only while it
    // takes a connection, which it does only if it could hold them all.
    static constexpr std::size_t kReservedDescriptors = Platform::kKeptDescriptors;

private:
    bool IsConnectionWaiting() const;
    // Takes the connection that waits, unless that would leave the program fewer than the reserved descriptors;
    // otherwise gives the system's reason.
    int Accept(int& error);
    void Pause(int error);
    void Unpause();

    int mDescriptor = -1;
    quint16 mPort = 0;
    QString mErrorString;
    std::unique_ptr<QSocketNotifier> mNotifier;
    std::function<void(const QString&)> mPaused;
    // Until no connection waits.
    bool mIsPauseTold = false;
    QTimer mPause;
    std::shared_ptr<DescriptorReturns> mReturns = std::make_shared<DescriptorReturns>();
};
