#include "acquisition/storage/MemoryGuard.h"

#include "platform/SystemMemory.h"

#include <gtest/gtest.h>

#include <new>

TEST(MemoryGuard, RefusesBeforeTheSystemRunsOutAndGrantsAgainOnceThereIsRoom)
{
    constexpr std::uint64_t kChunk = 1 << 20;
    std::uint64_t available = 4 * MemoryGuard::kReserveBytes;
    MemoryGuard guard([&] { return available; });

    const auto takeEverything = [&] {
        for (; available >= kChunk; available -= kChunk)
            guard.Require(kChunk);
    };
    EXPECT_THROW(takeEverything(), std::bad_alloc);
    EXPECT_LT(available, MemoryGuard::kReserveBytes);
    EXPECT_GE(available, MemoryGuard::kReserveBytes - MemoryGuard::kBytesPerLook);

    // Whoever comes next gets no share of the reserve either.
    EXPECT_THROW(guard.Require(1), std::bad_alloc);
    available = MemoryGuard::kReserveBytes;
    EXPECT_NO_THROW(guard.Require(kChunk));
}

// The reserve covers what is taken between two looks; a taking of more than that at once must fit above it.
TEST(MemoryGuard, ALargeTakingIsGrantedOnlyWhenItFitsAboveTheReserve)
{
    constexpr std::uint64_t kLarge = 4 * MemoryGuard::kBytesPerLook;
    std::uint64_t available = MemoryGuard::kReserveBytes + kLarge + MemoryGuard::kBytesPerLook;
    MemoryGuard guard([&] { return available; });
    EXPECT_NO_THROW(guard.Require(kLarge));
    available -= kLarge;
    EXPECT_THROW(guard.Require(kLarge), std::bad_alloc);
    EXPECT_NO_THROW(guard.Require(MemoryGuard::kBytesPerLook)) << "one the size of a look is covered by the reserve";
}

TEST(MemoryGuard, TheSystemTellsHowMuchIsLeft)
{
    EXPECT_GT(Platform::GetAvailableMemory(), 1u << 20);
    EXPECT_LT(Platform::GetAvailableMemory(), std::uint64_t{1} << 50);
}
