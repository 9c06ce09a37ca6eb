#include "support/end_to_end/AutomationClient.h"

#include "foundation/settings/Settings.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <stdexcept>

namespace {
constexpr int kPatienceMilliseconds = 120'000;
} // namespace

std::uint16_t EnableAutomationServer()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::AnyIPv4))
        throw std::runtime_error("no port is free");
    Settings::GetInstance().SetEnableSocketServer(true);
    Settings::GetInstance().SetTcpSocketServerPort(probe.serverPort());
    return probe.serverPort();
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
