#include "network/module/DescriptorTcp.h"

#include <QCoreApplication>
#include <gmock/gmock.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kReserved = DescriptorListener::kReservedDescriptors;
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kUnderSanitizers = true;
#else
constexpr bool kUnderSanitizers = false;
#endif

// How many more descriptors this process could open now.
std::size_t FreeDescriptors()
{
    std::vector<int> opened;
    for (int descriptor; (descriptor = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
        opened.push_back(descriptor);
    for (const int descriptor : opened)
        close(descriptor);
    return opened.size();
}

// Lowers the file limit to a little above what is open, for as long as it lives.
class LowFileLimit {
public:
    LowFileLimit()
    {
        getrlimit(RLIMIT_NOFILE, &mBefore);
        rlim_t highest = 0;
        for (const auto& link : std::filesystem::directory_iterator("/proc/self/fd"))
            highest = std::max<rlim_t>(highest, std::stoul(link.path().filename().string()));
        const rlimit lowered{.rlim_cur = highest + 1 + 4 * kReserved, .rlim_max = mBefore.rlim_max};
        setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~LowFileLimit() { setrlimit(RLIMIT_NOFILE, &mBefore); }
    LowFileLimit(const LowFileLimit&) = delete;
    LowFileLimit& operator=(const LowFileLimit&) = delete;

private:
    rlimit mBefore{};
};

// The rest of the program: it holds descriptors until just this many are left.
class OtherFiles {
public:
    explicit OtherFiles(std::size_t left)
    {
        for (std::size_t free = FreeDescriptors(); free > left; --free)
            mOpened.push_back(open("/dev/null", O_RDONLY | O_CLOEXEC));
    }
    ~OtherFiles()
    {
        for (const int descriptor : mOpened)
            close(descriptor);
    }
    OtherFiles(const OtherFiles&) = delete;
    OtherFiles& operator=(const OtherFiles&) = delete;

private:
    std::vector<int> mOpened;
};

int ConnectTo(quint16 port)
{
    const int client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    return client;
}

bool RunUntil(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!condition() && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

} // namespace

// Connections may not take the reserved descriptors, and the listener keeps none of them from the rest of the program,
// whether a client waits or not. A client that waits for a descriptor is told of once.
TEST(DescriptorListenerTest, ConnectionsLeaveTheReservedDescriptorsToTheProgramWhetherAClientWaitsOrNot)
{
    if (kUnderSanitizers)
        GTEST_SKIP()
            << "the sanitizers' own checks need descriptors, and at the limit report faults that are not there";
    const struct {
        const char* state;
        // With the client's own end open.
        std::size_t free;
        bool isTaken;
    } cases[] = {
        {"room for the connection and more than the reserve", kReserved + 3, true},
        {"room for the connection and exactly the reserve", kReserved + 1, true},
        {"the reserve would be one short", kReserved, false},
        {"the program has taken much of the reserve itself", kReserved / 2, false},
        {"nothing left", 0, false},
    };
    const LowFileLimit limit;
    for (const auto& each : cases) {
        const std::size_t freeBefore = FreeDescriptors();
        DescriptorListener listener;
        std::vector<std::unique_ptr<TcpSocket>> taken;
        std::vector<QString> told;
        ASSERT_TRUE(listener.Listen(
            0,
            [&] {
                while (std::unique_ptr<TcpSocket> socket = listener.NextPendingConnection())
                    taken.push_back(std::move(socket));
            },
            [&](const QString& reason) { told.push_back(reason); }));
        EXPECT_EQ(FreeDescriptors(), freeBefore - 1) << each.state << ": the listener holds more than its socket";
        const OtherFiles others(each.free + 1);

        const int client = ConnectTo(listener.Port());
        ASSERT_TRUE(RunUntil([&] { return !taken.empty() || !told.empty(); })) << each.state;
        EXPECT_EQ(taken.size(), each.isTaken ? 1u : 0u) << each.state;
        EXPECT_THAT(told, testing::ElementsAreArray(
                              each.isTaken ? std::vector<testing::Matcher<QString>>{}
                                           : std::vector<testing::Matcher<QString>>{testing::Property(
                                                 &QString::toStdString, testing::HasSubstr("as its limit allows"))}))
            << each.state;
        EXPECT_EQ(FreeDescriptors(), each.free - taken.size())
            << each.state << ": the listener holds more than its socket";
        close(client);
    }
}
