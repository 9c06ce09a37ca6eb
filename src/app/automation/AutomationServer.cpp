#include "app/automation/AutomationServer.h"

#include "app/automation/AutomationConnection.h"
#include "foundation/VorskDebug.h"
#include "foundation/settings/Settings.h"
#include "network/Network.h"

#include <QScopedValueRollback>

#include <functional>
#include <utility>

AutomationServer::AutomationServer(VorskWindow& window)
    : mCommands(window, std::bind_front(&AutomationServer::SocketReply, this),
                std::bind_front(&AutomationServer::LaterReply, this))
{
}

// The connections go first, as they count on the budget.
AutomationServer::~AutomationServer()
{
    qDeleteAll(findChildren<AutomationConnection*>(Qt::FindDirectChildrenOnly));
}

void AutomationServer::FollowSettings()
{
    const Settings& settings = Settings::GetInstance();
    const auto port = static_cast<quint16>(settings.GetTcpSocketServerPort());
    const bool wanted = settings.GetEnableSocketServer();
    if (mSocketServer && (!wanted || !mSocketServer->IsListening() || mSocketServer->Port() != port))
        StopListening();
    if (wanted && !mSocketServer)
        BeginListening(port);
}

void AutomationServer::BeginListening(quint16 port)
{
    NetworkLibrary* network = Network();
    if (!network) {
        VORSK_LOG("Socket server could not listen on port %hu: there is no network module", port);
        return;
    }
    mSocketServer = network->MakeListener();
    const auto newConnections = [this] { NewConnectionSlot(); };
    const auto paused = [](const QString& reason) {
        VORSK_LOG("Socket server takes no new connection for a moment: %s", qUtf8Printable(reason));
    };
    if (mSocketServer->Listen(port, newConnections, paused))
        VORSK_LOG("Socket server is listening on port %hu", mSocketServer->Port());
    else
        VORSK_LOG("Socket server could not listen on port %hu: %s", port, qUtf8Printable(mSocketServer->ErrorString()));
}

void AutomationServer::StopListening()
{
    if (!mSocketServer->IsListening())
        VORSK_LOG("Socket server was not listening");
    mSocketServer.reset();
    for (AutomationConnection* connection : findChildren<AutomationConnection*>())
        connection->Close();
}

void AutomationServer::NewConnectionSlot()
{
    while (std::unique_ptr<TcpSocket> socket = mSocketServer->NextPendingConnection()) {
        mNewestConnection = new AutomationConnection(std::move(socket), mBudget, this);
        mBudget.TakesReplies(*mNewestConnection);
        connect(mNewestConnection, &AutomationConnection::CommandSignal, this, &AutomationServer::CommandSlot);
    }
}

void AutomationServer::CommandSlot(AutomationConnection* asker, const std::string& command)
{
    VORSK_LOG("Received command on port %hu: %s", asker->Port(), command.c_str());
    const QScopedValueRollback asking(mAsker, QPointer(asker));
    if (!mCommands.ProcessSocketCommand(command)) {
        mLaterAsker = asker;
        asker->AwaitReplyLater();
    }
}

void AutomationServer::SocketReply(AutomationReply reply)
{
    VORSK_LOG("%s", reply.mSuccess ? "Success" : "Could not understand command");
    if (mNewestConnection)
        mNewestConnection->SocketWrite(std::move(reply), mAsker);
}

void AutomationServer::LaterReply(AutomationReply reply)
{
    const QPointer asker = std::exchange(mLaterAsker, nullptr);
    const QScopedValueRollback asking(mAsker, asker);
    SocketReply(std::move(reply));
    if (asker)
        asker->ReplyCameLater();
}
