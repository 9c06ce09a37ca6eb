// A capture one of whose parts is refused memory. The refusal is this test's own: it replaces the allocator of this
// test program, which then refuses the large allocations of one thread, as a system does that has no more to give.

#include "acquisition/storage/BitCollection.h"
#include "acquisition/storage/DeviceCollection.h"
#include "foundation/Threads.h"
#include "foundation/VorskDebug.h"
#include "foundation/settings/TriggerSettings.h"
#include "platform/ThreadControl.h"
#include "support/core/CoreFixture.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

namespace {

struct Refusal {
    const char* mThread = nullptr;
    // The sizes that are refused. Others go on: the log and the error handling need a little, and every thread takes
    // a stack of its own for crash reports as it names itself.
    std::size_t mLeastBytes = 0;
    std::size_t mMostBytes = SIZE_MAX;
};

// One allocation is refused, the first one that fits.
std::atomic<Refusal*> gRefusal = nullptr;

bool IsRefused(std::size_t bytes)
{
    // Acquired, so that the refusal set by the test is seen whole.
    Refusal* refusal = gRefusal.load(std::memory_order_acquire);
    if (!refusal || bytes < refusal->mLeastBytes || bytes > refusal->mMostBytes)
        return false;
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return std::strcmp(name, refusal->mThread) == 0 && gRefusal.compare_exchange_strong(refusal, nullptr);
}

void* Allocate(std::size_t bytes)
{
    if (IsRefused(bytes))
        throw std::bad_alloc();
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

// The forms that give null rather than throw, so that no allocation of this program comes from another allocator
// than the one that frees it (a sanitizer tells them apart).
[[gnu::visibility("default")]] void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(bytes);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

[[gnu::visibility("default")]] void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(bytes);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Never inlined: the compiler would otherwise see a block from operator new handed to free, and warn of a mismatch.
[[gnu::visibility("default"), gnu::noinline]] void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

[[gnu::visibility("default"), gnu::noinline]] void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

[[gnu::visibility("default"), gnu::noinline]] void operator delete(void* memory) noexcept
{
    std::free(memory);
}

[[gnu::visibility("default"), gnu::noinline]] void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

[[gnu::visibility("default"), gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

[[gnu::visibility("default"), gnu::noinline]] void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace {

constexpr std::uint64_t kEndless = 1'000'000'000'000;
constexpr std::uint32_t kRateHz = 16'000'000;

struct RefusedPart {
    Refusal mRefusal;
    // Refused only once the capture has recorded something, which it then keeps.
    bool mWhileRecording = true;
};

void PrintTo(const RefusedPart& part, std::ostream* stream)
{
    *stream << part.mRefusal.mThread;
}

class OutOfMemoryCaptureTest : public testing::TestWithParam<RefusedPart>, protected CoreFixture {
protected:
    ~OutOfMemoryCaptureTest() override { gRefusal = nullptr; }

    Refusal mRefusal = GetParam().mRefusal;
};

TEST_P(OutOfMemoryCaptureTest, EndsWithTheOutOfMemoryOutcomeAndKeepsARecordingThatIsWholeToItsEnd)
{
    AddAnalyzer("Async Serial", {0});
    AddAnalyzer("I2C", {1, 2});
    const CaptureSettings settings = DemoSettings(DeviceType::Vorsk16, kRateHz, kEndless, 3);
    if (!GetParam().mWhileRecording) {
        // A trigger that has to watch a second channel, and that the traffic never meets.
        auto trigger = std::make_shared<TriggerSettings>();
        trigger->setTriggerChannel(settings.mChannels[0]);
        trigger->setRequiredHighChannel(settings.mChannels[1]);
        trigger->setTriggerType(TriggerType::HighPulse);
        trigger->SetPulseWidth(1000.0, 2000.0);
        gRefusal = &mRefusal;
        mApi.CreateNewCaptureSession(settings, trigger);
        const CaptureProgress progress = FinishCapture();
        EXPECT_TRUE(progress.mHasError);
        EXPECT_TRUE(progress.mOutOfMemory);
        EXPECT_FALSE(progress.mTriggered);
        EXPECT_EQ(gRefusal, nullptr);
        return;
    }

    mApi.CreateNewCaptureSession(settings, nullptr);
    ASSERT_TRUE(Eventually([&] { return mApi.GetCaptureProgress().mSamplesCollected >= kRateHz / 10; }));
    gRefusal = &mRefusal;
    const CaptureProgress progress = FinishCapture();
    EXPECT_TRUE(progress.mHasError);
    EXPECT_TRUE(progress.mOutOfMemory);
    ASSERT_TRUE(progress.mTriggered);

    // Every channel holds the kept recording to its end, and its traffic goes on to there.
    const std::uint64_t end = mApi.GetEndingSample();
    ASSERT_GT(progress.mSecondsKept, 0.1);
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

// The device's stream with its simulated traffic; the encoder and the store; the trigger's search.
INSTANTIATE_TEST_SUITE_P(EachPart, OutOfMemoryCaptureTest,
                         testing::Values(RefusedPart{{"Demonstration", 16 << 10}},
                                         RefusedPart{{"Device worker", 16 << 10}},
                                         RefusedPart{{"Trigger", 0, 4 << 10}, false}));

} // namespace

namespace {

// What every thread of a capture does before its work: it names itself, which takes a stack for crash reports, and it
// logs. Neither may end the program when memory runs short.
TEST(OutOfMemoryThread, AThreadRefusedItsCrashStackOrALogLineRunsOn)
{
    for (Refusal refusal : {Refusal{"Refused stack", 128 << 10, 128 << 10}, Refusal{"Refused line"}}) {
        SCOPED_TRACE(refusal.mThread);
        bool ranOn = false;
        // A sanitizer gives each thread a stack for signals of its own, and no other is then taken.
        bool hadStack = false;
        std::thread([&] {
            stack_t stack{};
            hadStack = sigaltstack(nullptr, &stack) == 0 && !(stack.ss_flags & SS_DISABLE);
            Platform::SetCurrentThreadName(refusal.mThread);
            gRefusal = &refusal;
            SetThreadName(refusal.mThread);
            VORSK_LOG("A line that may be lost");
            ranOn = true;
        }).join();
        if (!hadStack || refusal.mLeastBytes == 0) {
            EXPECT_EQ(gRefusal, nullptr);
        }
        gRefusal = nullptr;
        EXPECT_TRUE(ranOn);
    }
}

} // namespace
