#pragma once

#include "platform/crash/FixedText.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <string_view>

// The newest log lines, kept where a signal handler can reach them: in fixed storage, behind a lock that it need not
// get.
class RecentLines {
public:
    static constexpr std::size_t kCount = 50;
    static constexpr std::size_t kMaxLength = 2047;

    static RecentLines& Instance();

    // Drops the oldest line when there are kCount already.
    void Add(std::string_view line);

    // Calls `visit` with each line, oldest first, and forgets them. Signal-safe.
    template <class Visit>
    void Take(Visit visit)
    {
        const bool locked = LockUnlessStuck();
        const std::size_t end = mAdded;
        for (std::size_t i = end > kCount ? end - kCount : 0; i < end; ++i)
            visit(mLines[i % kCount].View());
        mAdded = 0;
        if (locked)
            mLocked = false;
    }

private:
    // Gives up after a while: the holder may be the very thread that has faulted.
    bool LockUnlessStuck();

    std::atomic<bool> mLocked = false;
    std::size_t mAdded = 0;
    std::array<FixedText<kMaxLength>, kCount> mLines;
};
