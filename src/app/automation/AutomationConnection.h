#pragma once

#include "app/automation/AutomationReply.h"
#include "app/automation/CommandBuffer.h"

#include <QObject>

#include <deque>
#include <memory>
#include <string>
#include <vector>

class TcpSocket;

// One client. It deletes itself, with all that it has buffered, when the connection closes.
class AutomationConnection : public QObject {
    Q_OBJECT

public:
    AutomationConnection(std::unique_ptr<TcpSocket> socket, QObject* parent);
    ~AutomationConnection() override;

    // Replies go out in order. A file is read only as fast as the client takes it.
    void SocketWrite(AutomationReply reply);
    void Close();

signals:
    // The commands that one read completed. A receiver may run an event loop, during which this can be emitted again
    // and the connection can be deleted.
    void CommandsSignal(const std::vector<std::string>& commands, quint16 port);

private:
    void SocketReadyReadSlot();
    void SocketDisconnectedSlot();
    void SocketErrorSlot();
    void WriteReplies();
    // False while the socket holds enough for now.
    bool SocketWriteFile(AutomationReply& reply);

    std::unique_ptr<TcpSocket> mSocket;
    // The socket forgets it when it closes.
    quint16 mPort;
    CommandBuffer mBuffer;
    std::deque<AutomationReply> mReplies;
};
