#include "platform/SharedLibrary.h"
#include "platform/SystemInfo.h"
#include "platform/ThreadControl.h"

#include "support/platform/ScratchFolder.h"

#include <gmock/gmock.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <latch>

TEST(SharedLibrary, FindsFunctionsAndExplainsFailures)
{
    const SharedLibrary math("libm.so.6");
    ASSERT_TRUE(math.IsLoaded());
    EXPECT_EQ(math.FindFunction<double(double)>("floor")(2.5), 2.0);
    EXPECT_EQ(math.FindFunction<void()>("GetAnalyzerName"), nullptr);

    WriteWholeFile(ScratchFolder() / "Broken.dll", "not a library");
    const SharedLibrary broken(ScratchFolder() / "Broken.dll");
    EXPECT_FALSE(broken.IsLoaded());
    EXPECT_THAT(broken.GetLastErrorText(), testing::HasSubstr("Broken.dll"));
    EXPECT_EQ(broken.FindFunction<void()>("malloc"), nullptr);
}

TEST(ThreadControl, NamesAndLowersOnlyTheThreadMeant)
{
    const int normal = getpriority(PRIO_PROCESS, 0);
    const std::string processName = ReadWholeFile("/proc/self/comm");
    std::latch lowered(1);
    std::jthread worker([&] {
        Platform::SetCurrentThreadName("BuildSearchStructSPI");
        EXPECT_EQ(ReadWholeFile("/proc/thread-self/comm"), "BuildSearchStru\n");
        lowered.wait();
        EXPECT_EQ(getpriority(PRIO_PROCESS, 0), std::min(normal + 10, 19));
    });
    EXPECT_TRUE(Platform::SetThreadPriority(worker.native_handle(), Platform::ThreadPriorityLevel::Lowest));
    lowered.count_down();
    worker.join();

    Platform::SetCurrentThreadName("Main");
    EXPECT_EQ(ReadWholeFile("/proc/self/comm"), processName);
    EXPECT_EQ(getpriority(PRIO_PROCESS, 0), normal);
}

TEST(SystemInfo, ApplicationDataFollowsTheXdgRules)
{
    const std::string original = std::getenv("XDG_DATA_HOME");
    for (const char* unusable : {"", "relative"}) {
        setenv("XDG_DATA_HOME", unusable, 1);
        EXPECT_EQ(Platform::GetApplicationDataFolder(), std::string(std::getenv("HOME")) + "/.local/share");
    }
    setenv("XDG_DATA_HOME", original.c_str(), 1);
    EXPECT_EQ(Platform::GetApplicationDataFolder(), original);
}
