#include "acquisition/storage/ProcessedDataCursor.h"

#include "acquisition/storage/DllSafeCondition.h"
#include "foundation/ThreadMustExitException.h"
#include "support/storage/StoreFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <functional>

using testing::ElementsAre;

namespace {

constexpr std::uint64_t kTriggerId = 1;

// Plays the other threads: each wait runs the next step of a script instead of sleeping.
struct ScriptedCondition : DllSafeCondition {
    void Wait() override {}
    void WaitUnlessNotified() override {}
    bool TimedWait(std::uint32_t) override { throw std::logic_error("this wait can miss a notification"); }
    void Notify() override {}
    void ResetNotified() override {}
    std::uint64_t GetNotificationCount() const override { return 0; }
    bool TimedWaitSince(std::uint64_t, std::uint32_t) override
    {
        if (mScript.empty())
            throw std::logic_error("needless wait");
        mScript.front()();
        mScript.pop_front();
        return true;
    }

    std::deque<std::function<void()>> mScript;
};

class ProcessedDataCursorTest : public testing::Test {
protected:
    void Start(std::uint64_t preTriggerSamples, const std::vector<std::uint8_t>& runBytes)
    {
        mConditions.mMoreProcessedDataReadyCondition = mWaits;
        mProgress.RegisterAsAlgorithm(kTriggerId, true, 1);
        mProgress.SetCaptureSampleCounts(preTriggerSamples, 1'000);
        Add(runBytes);
        mCursor.Bind(mCollection, &mConditions, &mProgress, kTriggerId, &mStop);
    }

    void Add(const std::vector<std::uint8_t>& runBytes)
    {
        mCollection->AddRleData(runBytes.data(), static_cast<std::uint32_t>(runBytes.size()), CompressionType::Rle7);
    }

    void AddDuringNextWait(std::vector<std::uint8_t> runBytes)
    {
        mWaits->mScript.push_back([this, runBytes] {
            mReportedBeforeWaits.push_back(mProgress.GetTriggerProgressSample());
            Add(runBytes);
        });
    }

    std::shared_ptr<ScriptedCondition> mWaits = std::make_shared<ScriptedCondition>();
    ConditionManagerImplementation mConditions;
    ProgressManagerImplementation mProgress{&mConditions};
    std::shared_ptr<BitCollection> mCollection = std::make_shared<BitCollection>(&mProgress);
    std::atomic<bool> mStop = false;
    ProcessedDataCursor mCursor;
    std::vector<std::uint64_t> mReportedBeforeWaits;
};

} // namespace

TEST_F(ProcessedDataCursorTest, NeverWaitsForDataThatIsAlreadyThere)
{
    Start(1'000, {10});
    EXPECT_FALSE(mCursor.MoveRightUntilBitChanges(false, false));
    Add({0x85});
    EXPECT_EQ(mCursor.WaitForNextRightTransition(true), 10u);
    EXPECT_EQ(mCursor.GetCurrentSample(), 0u);
    EXPECT_TRUE(mCursor.MoveRightUntilBitChanges(true, true));
    Add({0x85, 7});
    EXPECT_TRUE(mCursor.MoveRightUntilBitChanges(true, true));
    EXPECT_EQ(mCursor.GetCurrentSample(), 20u);
    Add({0x83});
    mCursor.MoveToSample(29, true);
    EXPECT_EQ(mCursor.GetBit(), 1);
}

TEST_F(ProcessedDataCursorTest, ReportsTheProcessedEndBeforeEachWaitOnlyWhenAsked)
{
    Start(1'000, {});
    AddDuringNextWait({10});
    AddDuringNextWait({10});
    AddDuringNextWait({5, 0x81});
    EXPECT_TRUE(mCursor.MoveRightUntilBitChanges(true, true));
    EXPECT_EQ(mCursor.GetCurrentSample(), 25u);

    AddDuringNextWait({0x84});
    EXPECT_FALSE(mCursor.NextRightTransitionExists(false));
    AddDuringNextWait({1});
    mCursor.MoveToSample(30, false);
    EXPECT_EQ(mCursor.GetBit(), 0);
    EXPECT_THAT(mReportedBeforeWaits, ElementsAre(0, 10, 20, 20, 20));
}

TEST_F(ProcessedDataCursorTest, FreeingPushesItForwardWithoutLosingAnEdgeOrInventingOne)
{
    Start(0, {10});
    AddDuringNextWait({10});
    AddDuringNextWait({0x85});
    EXPECT_TRUE(mCursor.MoveRightUntilBitChanges(true, true));
    ASSERT_EQ(mCollection->GetBeginningSample(), 20u);
    EXPECT_EQ(mCursor.GetCurrentSample(), 20u);
    EXPECT_EQ(mCursor.GetBit(), 1);

    AddDuringNextWait({0x85});
    EXPECT_FALSE(mCursor.NextRightTransitionExists(true));
    mCursor.MoveToSample(3, false);
    EXPECT_EQ(mCursor.GetCurrentSample(), 25u);
    EXPECT_EQ(mCursor.GetRunStartSample(), 20u);
}

TEST_F(ProcessedDataCursorTest, LeavesWhenStoppedDuringOrBeforeAWait)
{
    Start(0, {10});
    mWaits->mScript.push_back([this] { mStop = true; });
    EXPECT_THROW(mCursor.MoveRightUntilBitChanges(true, true), ThreadMustExitException);
    EXPECT_THROW(mCursor.MoveToSample(10, false), ThreadMustExitException);
}
