// A capture one of whose parts is refused memory, by this test program's own allocator.

#include "acquisition/storage/BitCollection.h"
#include "acquisition/storage/DeviceCollection.h"
#include "foundation/Threads.h"
#include "foundation/VorskDebug.h"
#include "foundation/settings/TriggerSettings.h"
#include "platform/ThreadControl.h"
#include "support/core/CoreFixture.h"
#include "support/core/RefusedAllocation.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <new>
#include <thread>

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
    ~OutOfMemoryCaptureTest() override { WithdrawRefusal(); }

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
        RefuseAllocation(mRefusal);
        mApi.CreateNewCaptureSession(settings, trigger);
        const CaptureProgress progress = FinishCapture();
        EXPECT_TRUE(progress.mHasError);
        EXPECT_TRUE(progress.mOutOfMemory);
        EXPECT_FALSE(progress.mTriggered);
        EXPECT_FALSE(IsRefusalPending());
        return;
    }

    mApi.CreateNewCaptureSession(settings, nullptr);
    ASSERT_TRUE(Eventually([&] { return mApi.GetCaptureProgress().mSamplesCollected >= kRateHz / 10; }));
    RefuseAllocation(mRefusal);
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
            RefuseAllocation(refusal);
            SetThreadName(refusal.mThread);
            VORSK_LOG("A line that may be lost");
            ranOn = true;
        }).join();
        if (!hadStack || refusal.mLeastBytes == 0) {
            EXPECT_FALSE(IsRefusalPending());
        }
        WithdrawRefusal();
        EXPECT_TRUE(ranOn);
    }
}

} // namespace
