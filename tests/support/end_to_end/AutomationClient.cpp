#include "support/end_to_end/AutomationClient.h"

#include "foundation/settings/Settings.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <stdexcept>

#include <unistd.h>

namespace {
constexpr int kPatienceMilliseconds = 120'000;
} // namespace

// Each test process takes its ports from a range of its own, below those that the system hands out by itself: a port
// that is merely free when it is chosen could be taken by a test running beside it before its program listens there,
// and the clients of both tests would then meet in one program.
std::uint16_t EnableAutomationServer()
{
    constexpr int kFirstPort = 10'000;
    constexpr int kPortsEach = 10;
    constexpr int kProcessSlices = 2'000;
    static int sCalls = 0;
    const int first = kFirstPort + static_cast<int>(getpid() % kProcessSlices) * kPortsEach;
    for (int tries = 0; tries < kPortsEach; ++tries) {
        const auto port = static_cast<std::uint16_t>(first + sCalls++ % kPortsEach);
        QTcpServer probe;
        if (!probe.listen(QHostAddress::AnyIPv4, port))
            continue;
        Settings::GetInstance().SetEnableSocketServer(true);
        Settings::GetInstance().SetTcpSocketServerPort(port);
        return port;
    }
    throw std::runtime_error("no port of this test's range is free");
}

AutomationClient::AutomationClient(std::uint16_t port) : mSocket(std::make_unique<QTcpSocket>())
{
    const auto connects = [&] {
        if (mSocket->state() == QAbstractSocket::UnconnectedState)
            mSocket->connectToHost(QHostAddress::LocalHost, port);
        return IsConnected();
    };
    if (!QTest::qWaitFor(connects, kPatienceMilliseconds))
        throw std::runtime_error("nobody listens");
    mSocket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
}

AutomationClient::~AutomationClient() = default;

void AutomationClient::Send(const std::string& bytes)
{
    mSocket->write(bytes.data(), static_cast<qint64>(bytes.size()));
    mSocket->flush();
}

std::string AutomationClient::Receive(std::size_t leastSize)
{
    std::string reply;
    const auto isComplete = [&] {
        return reply.size() >= leastSize && (reply.ends_with("ACK") || reply.ends_with("NAK"));
    };
    const auto isOver = [&] {
        reply += mSocket->readAll().toStdString();
        return isComplete() || !IsConnected();
    };
    if (!QTest::qWaitFor(isOver, kPatienceMilliseconds) || !isComplete())
        throw std::runtime_error("the reply broke off after: " + reply.substr(0, 200));
    return reply;
}

std::string AutomationClient::Ask(const std::string& command)
{
    Send(command + '\0');
    return Receive();
}

bool AutomationClient::IsConnected() const
{
    return mSocket->state() == QAbstractSocket::ConnectedState;
}
