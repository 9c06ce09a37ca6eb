#pragma once

#include <cstdint>
#include <memory>
#include <string>

class QTcpSocket;

// Turns the automation server on in Settings, at a port that is free now, and returns that port.
std::uint16_t EnableAutomationServer();

// A script's end of a connection. It waits in the event loop, so the server may be in the same process. A step that
// does not come to an end throws.
class AutomationClient {
public:
    // Tries until the server is there.
    explicit AutomationClient(std::uint16_t port);
    ~AutomationClient();

    // Exactly these bytes, at once.
    void Send(const std::string& bytes);
    // All that arrives until it ends with "ACK" or "NAK" and has at least that size.
    std::string Receive(std::size_t leastSize = 0);
    // Sends one command with its NUL and waits for the reply.
    std::string Ask(const std::string& command);

    bool IsConnected() const;

private:
    std::unique_ptr<QTcpSocket> mSocket;
};
