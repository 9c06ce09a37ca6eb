#include "app/automation/AutomationServer.h"

#include "app/automation/AutomationConnection.h"
#include "foundation/VorskDebug.h"
#include "foundation/settings/Settings.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <utility>

AutomationServer::AutomationServer(VorskWindow& window)
    : mCommands(window, std::bind_front(&AutomationServer::SocketReply, this))
{
}

AutomationServer::~AutomationServer() = default;

void AutomationServer::FollowSettings()
{
    const Settings& settings = Settings::GetInstance();
    const auto port = static_cast<quint16>(settings.GetTcpSocketServerPort());
    const bool wanted = settings.GetEnableSocketServer();
    if (mSocketServer && (!wanted || !mSocketServer->isListening() || mSocketServer->serverPort() != port))
        StopListening();
    if (wanted && !mSocketServer)
        BeginListening(port);
}

void AutomationServer::BeginListening(quint16 port)
{
    mSocketServer = std::make_unique<QTcpServer>();
    connect(mSocketServer.get(), &QTcpServer::newConnection, this, &AutomationServer::NewConnectionSlot);
    if (mSocketServer->listen(QHostAddress::AnyIPv4, port))
        VORSK_LOG("Socket server is listening on port %hu", mSocketServer->serverPort());
    else
        VORSK_LOG("Socket server could not listen on port %hu: %s", port, qUtf8Printable(mSocketServer->errorString()));
}

void AutomationServer::StopListening()
{
    if (!mSocketServer->isListening())
        VORSK_LOG("Socket server was not listening");
    mSocketServer.reset();
    for (AutomationConnection* connection : findChildren<AutomationConnection*>())
        connection->Close();
}

void AutomationServer::NewConnectionSlot()
{
    while (QTcpSocket* socket = mSocketServer->nextPendingConnection()) {
        mNewestConnection = new AutomationConnection(socket, this);
        connect(mNewestConnection, &AutomationConnection::CommandsSignal, this, &AutomationServer::CommandsSlot);
    }
}

void AutomationServer::CommandsSlot(const std::vector<std::string>& commands, quint16 port)
{
    for (const std::string& command : commands) {
        VORSK_LOG("Received command on port %hu: %s", port, command.c_str());
        mCommands.ProcessSocketCommand(command);
    }
}

void AutomationServer::SocketReply(AutomationReply reply)
{
    VORSK_LOG("%s", reply.mSuccess ? "Success" : "Could not understand command");
    if (mNewestConnection)
        mNewestConnection->SocketWrite(std::move(reply));
}
