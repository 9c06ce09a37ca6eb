#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A client on a plain socket, which sends what the system takes at once and reads only when told to. Unlike
// AutomationClient it needs no event loop, so it can stand for a host that floods the program or never reads.
class RawClient {
public:
    static constexpr int kReceiveBuffer = 64 * 1024;

    // What the system holds for it unread is at most about `receiveBuffer` bytes.
    explicit RawClient(std::uint16_t port, int receiveBuffer = kReceiveBuffer);
    ~RawClient();
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    // Sends until the system takes no more for a while and `done` holds; returns how many bytes went.
    std::size_t SendUntil(std::string_view bytes, const std::function<bool()>& done);
    std::size_t Send(std::string_view bytes);
    // What the system takes of these bytes now, without waiting.
    std::size_t SendWhatFits(std::string_view bytes);

    // As a client does that has sent all its commands and waits for their replies.
    void ShutDownSending();

    // Exactly this many bytes, or fewer if the connection ends first.
    std::string Receive(std::size_t size);
    // What has come, or comes within half a second; empty if nothing does.
    std::string ReceiveWhatComes();
    // All that comes until the program closes the connection, or until only a fault could keep it.
    std::string ReceiveToEnd();
    // True once the program has closed the connection, with nothing more to read; false if more comes, or nothing
    // for as long as only a fault could keep it.
    bool ReceivesEnd();
    // Reads until the text has come, among whatever else; false if the connection ends or only a fault could
    // keep it this long.
    bool ReceiveUntilShown(std::string_view text);

    int Descriptor() const { return mSocket; }

private:
    bool IsReady(short event, int milliseconds) const;

    const int mSocket;
};

// Has every client send the bytes over and over, each from where it stopped and in whole repetitions, until `done`
// holds. Returns the bytes sent in all.
std::size_t FloodUntil(const std::vector<std::unique_ptr<RawClient>>& clients, std::string_view bytes,
                       const std::function<bool()>& done);

// The text so many times over.
std::string Repeated(std::string_view text, std::size_t times);
