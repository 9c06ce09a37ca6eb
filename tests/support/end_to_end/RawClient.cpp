#include "support/end_to_end/RawClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace {

// How long a client may find nothing to send before it looks whether the program is holding it back.
constexpr int kQuietMilliseconds = 500;
// Only a fault keeps a reply waiting this long.
constexpr int kPatienceMilliseconds = 120'000;

} // namespace

RawClient::RawClient(std::uint16_t port, int receiveBuffer) : mSocket(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
{
    // What the system would hold for it unread is not the program's.
    setsockopt(mSocket, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(mSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(mSocket);
        throw std::runtime_error("nobody listens");
    }
}

RawClient::~RawClient()
{
    close(mSocket);
}

std::size_t RawClient::SendUntil(std::string_view bytes, const std::function<bool()>& done)
{
    // In a row: a program that is slowed down by a loaded machine takes a little now and then, and is not given up on.
    constexpr int kMostQuietTimes = 240;
    std::size_t sent = 0;
    for (int quiet = 0; sent < bytes.size() && quiet < kMostQuietTimes;) {
        if (!IsReady(POLLOUT, kQuietMilliseconds)) {
            if (done())
                break;
            ++quiet;
            continue;
        }
        const std::size_t taken = SendWhatFits(bytes.substr(sent));
        sent += taken;
        if (taken > 0)
            quiet = 0;
    }
    return sent;
}

std::size_t RawClient::Send(std::string_view bytes)
{
    return SendUntil(bytes, [] { return true; });
}

std::size_t RawClient::SendWhatFits(std::string_view bytes)
{
    const ssize_t count = send(mSocket, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    return count > 0 ? static_cast<std::size_t>(count) : 0;
}

void RawClient::ShutDownSending()
{
    shutdown(mSocket, SHUT_WR);
}

bool RawClient::ReceivesEnd()
{
    char byte = 0;
    return IsReady(POLLIN, kPatienceMilliseconds) && recv(mSocket, &byte, 1, MSG_DONTWAIT) == 0;
}

std::string RawClient::Receive(std::size_t size)
{
    std::string received(size, '\0');
    std::size_t filled = 0;
    while (filled < size && IsReady(POLLIN, kPatienceMilliseconds)) {
        const ssize_t count = recv(mSocket, received.data() + filled, size - filled, MSG_DONTWAIT);
        if (count <= 0)
            break;
        filled += static_cast<std::size_t>(count);
    }
    received.resize(filled);
    return received;
}

std::string RawClient::ReceiveWhatComes()
{
    char block[64 * 1024];
    if (!IsReady(POLLIN, kQuietMilliseconds))
        return {};
    const ssize_t count = recv(mSocket, block, sizeof block, MSG_DONTWAIT);
    return count > 0 ? std::string(block, static_cast<std::size_t>(count)) : std::string();
}

std::string RawClient::ReceiveToEnd()
{
    std::string received;
    char block[64 * 1024];
    while (IsReady(POLLIN, kPatienceMilliseconds)) {
        const ssize_t count = recv(mSocket, block, sizeof block, MSG_DONTWAIT);
        if (count <= 0)
            break;
        received.append(block, static_cast<std::size_t>(count));
    }
    return received;
}

bool RawClient::ReceiveUntilShown(std::string_view text)
{
    std::string seen;
    char block[64 * 1024];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMilliseconds);
    while (std::chrono::steady_clock::now() < deadline && IsReady(POLLIN, kPatienceMilliseconds)) {
        const ssize_t count = recv(mSocket, block, sizeof block, MSG_DONTWAIT);
        if (count <= 0)
            return false;
        seen.append(block, static_cast<std::size_t>(count));
        if (seen.find(text) != std::string::npos)
            return true;
        // What could begin the text.
        seen.erase(0, seen.size() - std::min(seen.size(), text.size() - 1));
    }
    return false;
}

bool RawClient::IsReady(short event, int milliseconds) const
{
    pollfd wanted{.fd = mSocket, .events = event, .revents = 0};
    return poll(&wanted, 1, milliseconds) == 1 && (wanted.revents & event) != 0;
}

std::size_t FloodUntil(const std::vector<std::unique_ptr<RawClient>>& clients, std::string_view bytes,
                       const std::function<bool()>& done)
{
    std::vector<std::size_t> sent(clients.size(), 0);
    std::vector<pollfd> wanted(clients.size());
    for (;;) {
        for (std::size_t i = 0; i < clients.size(); ++i)
            wanted[i] = {.fd = clients[i]->Descriptor(), .events = POLLOUT, .revents = 0};
        if (poll(wanted.data(), wanted.size(), kQuietMilliseconds) < 0 || done())
            break;
        for (std::size_t i = 0; i < clients.size(); ++i) {
            if ((wanted[i].revents & POLLOUT) != 0)
                sent[i] += clients[i]->SendWhatFits(bytes.substr(sent[i] % bytes.size()));
        }
    }
    std::size_t all = 0;
    for (const std::size_t each : sent)
        all += each;
    return all;
}

std::string Repeated(std::string_view text, std::size_t times)
{
    std::string all;
    all.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        all += text;
    return all;
}
