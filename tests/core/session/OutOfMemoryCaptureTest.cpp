// A capture one of whose parts is refused memory. The refusal is this test's own: it replaces the allocator of this
// test program, which then refuses the large allocations of one thread, as a system does that has no more to give.

#include "acquisition/storage/BitCollection.h"
#include "acquisition/storage/DeviceCollection.h"
#include "support/core/CoreFixture.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Small ones go on, since the log and the error handling need a little.
constexpr std::size_t kRefusedBytes = 16 << 10;
std::atomic<const char*> gRefusingThread = nullptr;

void* Allocate(std::size_t bytes)
{
    if (const char* refusing = gRefusingThread.load(std::memory_order_relaxed); refusing && bytes >= kRefusedBytes) {
        char name[16] = {};
        pthread_getname_np(pthread_self(), name, sizeof name);
        if (std::strcmp(name, refusing) == 0)
            throw std::bad_alloc();
    }
    if (void* memory = std::malloc(bytes == 0 ? 1 : bytes))
        return memory;
    throw std::bad_alloc();
}

} // namespace

[[gnu::visibility("default")]] void* operator new(std::size_t bytes)
{
    return Allocate(bytes);
}

[[gnu::visibility("default")]] void* operator new[](std::size_t bytes)
{
    return Allocate(bytes);
}

[[gnu::visibility("default")]] void operator delete(void* memory) noexcept
{
    std::free(memory);
}

[[gnu::visibility("default")]] void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

[[gnu::visibility("default")]] void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

[[gnu::visibility("default")]] void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace {

constexpr std::uint64_t kEndless = 1'000'000'000'000;
constexpr std::uint32_t kRateHz = 16'000'000;

// Each part is named by its thread.
class OutOfMemoryCaptureTest : public testing::TestWithParam<const char*>, protected CoreFixture {
protected:
    ~OutOfMemoryCaptureTest() override { gRefusingThread = nullptr; }
};

TEST_P(OutOfMemoryCaptureTest, EndsWithTheOutOfMemoryOutcomeAndKeepsARecordingThatIsWholeToItsEnd)
{
    AddAnalyzer("Async Serial", {0});
    AddAnalyzer("I2C", {1, 2});
    const CaptureSettings settings = DemoSettings(DeviceType::Vorsk16, kRateHz, kEndless, 3);
    mApi.CreateNewCaptureSession(settings, nullptr);
    ASSERT_TRUE(Eventually([&] { return mApi.GetCaptureProgress().mSamplesCollected >= kRateHz / 10; }));

    gRefusingThread = GetParam();
    const CaptureProgress progress = FinishCapture();
    gRefusingThread = nullptr;
    EXPECT_TRUE(progress.mHasError);
    EXPECT_TRUE(progress.mOutOfMemory);
    ASSERT_TRUE(progress.mTriggered);

    // Every channel holds the kept recording to its end, and its traffic goes on to there.
    const std::uint64_t end = mApi.GetEndingSample();
    EXPECT_GT(progress.mSecondsKept, 0.1);
    EXPECT_DOUBLE_EQ(progress.mSecondsKept, static_cast<double>(end - mApi.GetStartingSample()) / kRateHz);
    for (const Channel& channel : settings.mChannels) {
        SCOPED_TRACE(channel.mChannelIndex);
        EXPECT_GE(mApi.GetDeviceCollection()->GetBitCollection(channel)->GetEndingSample(), end);
        std::uint64_t lastEdge = 0;
        bool found = false;
        std::uint32_t level = 0;
        mApi.FindNextLeftBitEdge(end - 1, channel, lastEdge, found, level);
        EXPECT_TRUE(found);
        EXPECT_GT(lastEdge, end - kRateHz / 1000);
    }
}

// The device's stream with its simulated traffic; the encoder and the store.
INSTANTIATE_TEST_SUITE_P(EachPart, OutOfMemoryCaptureTest, testing::Values("Demonstration", "Device worker"));

} // namespace
