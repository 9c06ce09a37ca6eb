#include "foundation/debug/RecentLines.h"

#include "platform/crash/CrashHandler.h"

#include <thread>

RecentLines& RecentLines::Instance()
{
    static constinit RecentLines sLines;
    return sLines;
}

void RecentLines::Add(std::string_view line)
{
    while (mLocked.exchange(true))
        std::this_thread::yield();
    auto& slot = mLines[mAdded++ % kCount];
    slot.Clear();
    slot << line;
    mLocked = false;
}

bool RecentLines::LockUnlessStuck()
{
    constexpr int kAttempts = 500;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (!mLocked.exchange(true))
            return true;
        Platform::PauseBriefly();
    }
    return false;
}
