#pragma once

#include "app/automation/AutomationCommands.h"
#include "app/automation/AutomationReply.h"
#include "app/automation/ClientBudget.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <string>

class AutomationConnection;
class TcpListener;
class VorskWindow;

// Lets other programs drive the window over TCP, as docs/automation.md describes. It listens on every IPv4 interface
// and asks for no login. It runs in the event loop of the GUI thread.
class AutomationServer : public QObject {
    Q_OBJECT

public:
    explicit AutomationServer(VorskWindow& window);
    ~AutomationServer() override;

    // Starts, moves to another port or stops, as Settings now says. Moving and stopping close every connection. A
    // listen that failed is tried again.
    void FollowSettings();

private:
    void BeginListening(quint16 port);
    void StopListening();
    void NewConnectionSlot();
    void CommandSlot(AutomationConnection* asker, const std::string& command);
    void SocketReply(AutomationReply reply);
    void LaterReply(AutomationReply reply);

    AutomationCommands mCommands;
    ClientBudget mBudget;
    std::unique_ptr<TcpListener> mSocketServer;
    // Every reply goes here, whoever asked. Once it has closed, replies are dropped until the next client comes.
    QPointer<AutomationConnection> mNewestConnection;
    // Whose command runs now, so that its replies count against its limits. Commands can nest in a dialog's loop.
    QPointer<AutomationConnection> mAsker;
    // Whose command waits for the end of its work to be answered.
    QPointer<AutomationConnection> mLaterAsker;
};
