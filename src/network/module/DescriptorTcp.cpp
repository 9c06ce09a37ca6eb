#include "network/module/DescriptorTcp.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

namespace {

// After this long without a descriptor, the listener tries again, if no connection of its own has ended meanwhile.
constexpr int kPauseMilliseconds = 250;
constexpr int kBacklog = 128;
// The most that short writes gather in one block while they wait to be sent.
constexpr qsizetype kSharedBlockSize = 16 * 1024;

quint16 LocalPortOf(int descriptor)
{
    sockaddr_in address{};
    socklen_t size = sizeof address;
    return getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &size) == 0 ? ntohs(address.sin_port) : 0;
}

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString DescriptorShortage(int error)
{
    if (error == EMFILE) {
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        return QStringLiteral("the program has as many open files as its limit allows (%1): %2")
            .arg(static_cast<qulonglong>(limit.rlim_cur))
            .arg(SystemReason(error));
    }
    if (error == ENFILE)
        return QStringLiteral("the system has as many open files as it allows: %1").arg(SystemReason(error));
    return SystemReason(error);
}

// Holds the reserved descriptors for as long as it lives, so that the program is known to have them to spare.
class HeldReserve {
public:
    explicit HeldReserve(int like)
    {
        while (mCount < kCount) {
            const int held = fcntl(like, F_DUPFD_CLOEXEC, 0);
            if (held < 0) {
                mError = errno;
                break;
            }
            mHeld[mCount++] = held;
        }
    }
    ~HeldReserve()
    {
        for (std::size_t i = 0; i < mCount; ++i)
            close(mHeld[i]);
    }
    HeldReserve(const HeldReserve&) = delete;
    HeldReserve& operator=(const HeldReserve&) = delete;

    // 0 once all are held.
    int Error() const { return mError; }

private:
    static constexpr std::size_t kCount = DescriptorListener::kReservedDescriptors;

    std::array<int, kCount> mHeld{};
    std::size_t mCount = 0;
    int mError = 0;
};

} // namespace

DescriptorSocket::DescriptorSocket(int descriptor, std::shared_ptr<DescriptorReturns> returns)
    : mDescriptor(descriptor), mPort(LocalPortOf(descriptor)), mReturns(std::move(returns)),
      mReadNotifier(descriptor, QSocketNotifier::Read), mWriteNotifier(descriptor, QSocketNotifier::Write)
{
    const int on = 1;
    setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    mWriteNotifier.setEnabled(false);
    QObject::connect(&mReadNotifier, &QSocketNotifier::activated, &mOwner, [this] { InputArrived(); });
    QObject::connect(&mWriteNotifier, &QSocketNotifier::activated, &mOwner, [this] {
        if (Send())
            mWriteNotifier.setEnabled(false);
        Announce(&Handlers::bytesWritten);
    });
}

DescriptorSocket::~DescriptorSocket()
{
    Release();
}

// Announced once: until the next read, what waits is not taken from the system, and nothing is announced again.
void DescriptorSocket::InputArrived()
{
    mReadNotifier.setEnabled(false);
    mHasInput = true;
    Announce(&Handlers::readyRead);
}

QByteArray DescriptorSocket::Read(qint64 mostBytes)
{
    if (mDescriptor < 0 || mIsInputEnded || mostBytes <= 0)
        return {};
    QByteArray bytes(mostBytes, Qt::Uninitialized);
    const ssize_t count = recv(mDescriptor, bytes.data(), static_cast<std::size_t>(mostBytes), MSG_DONTWAIT);
    if (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        Fail(errno);
        return {};
    }
    mHasInput = false;
    if (count == 0) {
        // The peer sends no more, but may still read.
        mIsInputEnded = true;
        mReadNotifier.setEnabled(false);
        return {};
    }
    mReadNotifier.setEnabled(true);
    bytes.resize(count < 0 ? 0 : count);
    return bytes;
}

void DescriptorSocket::Write(const QByteArray& bytes)
{
    if (!IsConnected() || bytes.isEmpty())
        return;
    // Short writes, such as many short replies, share blocks: each block of its own would take several times its
    // size.
    if (!mUnsent.empty() && mUnsent.back().size() + bytes.size() <= kSharedBlockSize)
        mUnsent.back().append(bytes);
    else
        mUnsent.push_back(bytes);
    mUnsentBytes += bytes.size();
    if (!Send())
        mWriteNotifier.setEnabled(true);
}

bool DescriptorSocket::Send()
{
    while (IsConnected() && !mUnsent.empty()) {
        const QByteArray& first = mUnsent.front();
        const ssize_t count = send(mDescriptor, first.constData() + mSentOfFirst,
                                   static_cast<std::size_t>(first.size() - mSentOfFirst), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (count < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                return false;
            FailWriting(errno);
            return true;
        }
        mSentOfFirst += count;
        mUnsentBytes -= count;
        if (mSentOfFirst == first.size()) {
            mUnsent.pop_front();
            mSentOfFirst = 0;
        }
    }
    if (mClosesWhenSent)
        Abort();
    return true;
}

void DescriptorSocket::Abort()
{
    if (mDescriptor < 0)
        return;
    const bool wasConnected = IsConnected();
    Release();
    if (wasConnected)
        Announce(&Handlers::disconnected);
}

void DescriptorSocket::Close()
{
    mClosesWhenSent = true;
    if (mUnsent.empty())
        Abort();
}

void DescriptorSocket::FailWriting(int error)
{
    mError = error;
    mIsWriteFailed = true;
    mWriteNotifier.setEnabled(false);
    mUnsent.clear();
    mUnsentBytes = 0;
    mSentOfFirst = 0;
    if (mHandlers.error)
        mHandlers.error();
    Announce(&Handlers::disconnected);
}

void DescriptorSocket::Fail(int error)
{
    mError = error;
    if (mHandlers.error)
        mHandlers.error();
    Abort();
}

void DescriptorSocket::Release()
{
    if (mDescriptor < 0)
        return;
    mReadNotifier.setEnabled(false);
    mWriteNotifier.setEnabled(false);
    close(mDescriptor);
    mDescriptor = -1;
    mHasInput = false;
    mUnsent.clear();
    mUnsentBytes = 0;
    mSentOfFirst = 0;
    if (mReturns->returned)
        mReturns->returned();
}

void DescriptorSocket::Announce(std::function<void()> Handlers::*handler)
{
    QMetaObject::invokeMethod(
        &mOwner,
        [this, handler] {
            if (mHandlers.*handler)
                (mHandlers.*handler)();
        },
        Qt::QueuedConnection);
}

QString DescriptorSocket::ErrorName() const
{
    switch (mError) {
    case 0:
        return {};
    case ECONNRESET:
    case EPIPE:
        return QStringLiteral("RemoteHostClosedError");
    case ETIMEDOUT:
        return QStringLiteral("SocketTimeoutError");
    case ENOBUFS:
    case ENOMEM:
        return QStringLiteral("SocketResourceError");
    case ENETDOWN:
    case ENETUNREACH:
    case EHOSTUNREACH:
        return QStringLiteral("NetworkError");
    default:
        return QStringLiteral("UnknownSocketError");
    }
}

DescriptorListener::DescriptorListener()
{
    mPause.setSingleShot(true);
    mPause.setInterval(kPauseMilliseconds);
    QObject::connect(&mPause, &QTimer::timeout, &mPause, [this] { Unpause(); });
    // Through the event loop, as a connection may end inside the handler that takes the next one.
    mReturns->returned = [this] {
        if (mNotifier && !mNotifier->isEnabled())
            QMetaObject::invokeMethod(
                &mPause, [this] { Unpause(); }, Qt::QueuedConnection);
    };
}

DescriptorListener::~DescriptorListener()
{
    mReturns->returned = nullptr;
    mNotifier.reset();
    if (mDescriptor >= 0)
        close(mDescriptor);
}

bool DescriptorListener::Listen(quint16 port, std::function<void()> newConnections,
                                std::function<void(const QString&)> paused)
{
    const int descriptor = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (descriptor < 0) {
        mErrorString = SystemReason(errno);
        return false;
    }
    const int on = 1;
    setsockopt(descriptor, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    if (bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(descriptor, kBacklog) != 0) {
        mErrorString = SystemReason(errno);
        close(descriptor);
        return false;
    }
    mDescriptor = descriptor;
    mPort = LocalPortOf(descriptor);
    mPaused = std::move(paused);
    mNotifier = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
    QObject::connect(mNotifier.get(), &QSocketNotifier::activated, mNotifier.get(), std::move(newConnections));
    return true;
}

// The system takes a descriptor for an accept before it looks for a connection, so that with none left it would report
// a shortage when nobody waits.
std::unique_ptr<TcpSocket> DescriptorListener::NextPendingConnection()
{
    while (mDescriptor >= 0 && mNotifier->isEnabled()) {
        if (!IsConnectionWaiting()) {
            mIsPauseTold = false;
            return nullptr;
        }
        int error = 0;
        const int accepted = Accept(error);
        if (accepted >= 0)
            return std::make_unique<DescriptorSocket>(accepted, mReturns);
        // The connection that waited has gone already; the next one may be taken.
        if (error != EAGAIN && error != EWOULDBLOCK && error != ECONNABORTED && error != EINTR && error != EPROTO)
            Pause(error);
    }
    return nullptr;
}

bool DescriptorListener::IsConnectionWaiting() const
{
    pollfd listener{.fd = mDescriptor, .events = POLLIN, .revents = 0};
    return poll(&listener, 1, 0) == 1 && (listener.revents & POLLIN) != 0;
}

int DescriptorListener::Accept(int& error)
{
    const HeldReserve reserve(mDescriptor);
    if ((error = reserve.Error()) != 0)
        return -1;
    const int accepted = accept4(mDescriptor, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    error = accepted < 0 ? errno : 0;
    return accepted;
}

void DescriptorListener::Pause(int error)
{
    mNotifier->setEnabled(false);
    mPause.start();
    if (!std::exchange(mIsPauseTold, true) && mPaused)
        mPaused(DescriptorShortage(error));
}

void DescriptorListener::Unpause()
{
    mPause.stop();
    if (mNotifier)
        mNotifier->setEnabled(true);
}
