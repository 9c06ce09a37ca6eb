#include "platform/EndRequests.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <csignal>

namespace {

bool IsReadable(int descriptor)
{
    pollfd watched{.fd = descriptor, .events = POLLIN, .revents = 0};
    return poll(&watched, 1, 0) == 1;
}

// In a child of its own each, since the handlers stay for the life of the process.
TEST(EndRequestsDeathTest, AFirstRequestIsNotedAndASecondEndsTheProcessAtOnce)
{
    struct Case {
        int mFirst;
        int mSecond;
    };
    for (const Case example : {Case{SIGTERM, SIGTERM}, Case{SIGINT, SIGHUP}, Case{SIGHUP, SIGINT}}) {
        EXPECT_EXIT(
            {
                Platform::InstallEndRequestHandlers();
                const int descriptor = Platform::GetEndRequestDescriptor();
                if (descriptor < 0 || IsReadable(descriptor) || Platform::GetEndRequestSignal() != 0)
                    _exit(1);
                raise(example.mFirst);
                if (!IsReadable(descriptor) || Platform::GetEndRequestSignal() != example.mFirst)
                    _exit(2);
                Platform::DrainEndRequests();
                if (IsReadable(descriptor))
                    _exit(3);
                raise(example.mSecond);
                _exit(4);
            },
            testing::KilledBySignal(example.mSecond), "")
            << example.mFirst << " then " << example.mSecond;
    }
}

TEST(EndRequestsDeathTest, ASignalIgnoredFromTheStartStaysIgnored)
{
    EXPECT_EXIT(
        {
            std::signal(SIGHUP, SIG_IGN);
            Platform::InstallEndRequestHandlers();
            raise(SIGHUP);
            if (Platform::GetEndRequestSignal() != 0 || IsReadable(Platform::GetEndRequestDescriptor()))
                _exit(1);
            raise(SIGTERM);
            _exit(Platform::GetEndRequestSignal() == SIGTERM ? 0 : 2);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
