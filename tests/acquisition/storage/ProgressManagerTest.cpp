#include "acquisition/storage/ProgressManagerImplementation.h"

#include "acquisition/storage/ConditionManagerImplementation.h"

#include <gtest/gtest.h>

#include <stdexcept>

using testing::ExitedWithCode;

namespace {

constexpr DeviceId kFirst{1, DeviceType::Vorsk};
constexpr DeviceId kSecond{2, DeviceType::Vorsk16};

class ProgressManagerTest : public testing::Test {
protected:
    bool WasTriggerNotified() const { return mConditions.GetRecord()[2]; }
    bool WasInitialDataNotified() const { return mConditions.GetRecord()[3]; }

    ConditionManagerImplementation mConditions;
    ProgressManagerImplementation mProgress{&mConditions};
};

} // namespace

TEST_F(ProgressManagerTest, WithoutATriggerTheCaptureStartsAtOnce)
{
    mProgress.RegisterAsAlgorithm(1, false, 2);
    mProgress.SetError();
    mProgress.SetCaptureSampleCounts(100, 1'000'001);
    EXPECT_TRUE(mProgress.IsTriggered());
    EXPECT_TRUE(WasTriggerNotified());
    EXPECT_FALSE(mProgress.HasError());
    EXPECT_EQ(mProgress.GetStartingSample(), 0u);
    EXPECT_EQ(mProgress.GetTargetSample(), 1'000'001u);
    EXPECT_EQ(mProgress.GetTargetSampleNative(1), 500'000u);
}

TEST_F(ProgressManagerTest, ThePreTriggerWindowFollowsTheSearchAndStopsAtTheFirstTrigger)
{
    mProgress.RegisterAsAlgorithm(1, true, 1);
    mProgress.SetCaptureSampleCounts(500, 2'000);
    mProgress.ReportAlgorithmProgress(1, 300);
    EXPECT_EQ(mProgress.GetStartingSample(), 0u);
    mProgress.ReportAlgorithmProgress(1, 700);
    EXPECT_EQ(mProgress.GetStartingSample(), 200u);
    EXPECT_EQ(mProgress.GetTriggerProgressSample(), 700u);
    EXPECT_FALSE(WasTriggerNotified());

    mProgress.ReportTriggerFound(1, 800);
    mProgress.ReportTriggerFound(1, 900);
    EXPECT_TRUE(WasTriggerNotified());
    EXPECT_EQ(mProgress.GetStartingSample(), 300u);
    EXPECT_EQ(mProgress.GetTriggerSample(), 800u);
    EXPECT_EQ(mProgress.GetTriggerProgressSample(), 800u);
    EXPECT_EQ(mProgress.GetTargetSample(), 2'800u);
}

TEST_F(ProgressManagerTest, ATriggerSettlesOnlyWhenEverySearchHasReachedIt)
{
    for (const bool secondFindsAnEarlierOne : {false, true}) {
        mProgress.Reset();
        mProgress.RegisterAsAlgorithm(1, true, 1);
        mProgress.RegisterAsAlgorithm(2, true, 2);
        mProgress.RegisterAsAlgorithm(3, false, 1);
        mProgress.SetCaptureSampleCounts(0, 10);
        mProgress.ReportAlgorithmProgress(2, 400);
        mProgress.ReportTriggerFound(1, 1'000);
        EXPECT_FALSE(mProgress.IsTriggered());

        if (secondFindsAnEarlierOne)
            mProgress.ReportTriggerFound(2, 900);
        else
            mProgress.ReportAlgorithmProgress(2, 500);
        EXPECT_TRUE(mProgress.IsTriggered());
        EXPECT_EQ(mProgress.GetTriggerSample(), secondFindsAnEarlierOne ? 900u : 1'000u);
    }
}

TEST_F(ProgressManagerTest, FractionsRunFromTheTriggerToTheTargetAndBeyond)
{
    mProgress.RegisterAsAlgorithm(1, true, 1);
    mProgress.RegisterAsAlgorithm(2, false, 1);
    mProgress.SetCaptureSampleCounts(0, 200);
    mProgress.ReportSamplesCollected(kFirst, 500);
    EXPECT_EQ(mProgress.GetOverallProgress().mCollectedFraction, 0.0);
    mProgress.ReportTriggerFound(1, 100);

    const struct {
        std::uint64_t mTarget, mSample;
        double mFraction;
    } cases[] = {{300, 99, 0.0}, {300, 150, 0.25}, {300, 400, 1.5}, {100, 100, 1.0}, {100, 400, 1.0}, {100, 99, 0.0}};
    for (const auto& [target, sample, fraction] : cases) {
        mProgress.SetTargetSample(target);
        mProgress.ReportSamplesCollected(kFirst, sample);
        mProgress.ReportSamplesProcessed(kFirst, sample, 0);
        mProgress.ReportAlgorithmProgress(2, sample);
        EXPECT_EQ(mProgress.GetOverallProgress().mCollectedFraction, fraction);
        EXPECT_EQ(mProgress.GetOverallProgress().mProcessedFraction, fraction);
        EXPECT_EQ(mProgress.GetAlgorithmProgress(2).mFraction, fraction);
    }
}

TEST_F(ProgressManagerTest, TheSlowestSourceSetsThePace)
{
    mProgress.RegisterAsDataSource(kFirst);
    mProgress.RegisterAsDataSource(kSecond);
    mProgress.ReportSamplesCollected(kFirst, 50);
    mProgress.ReportSamplesCollected(kSecond, 70);
    mProgress.ReportSamplesProcessed(kFirst, 40, 5);
    mProgress.ReportSamplesProcessed(kSecond, 0, 0);
    EXPECT_FALSE(WasInitialDataNotified());
    mProgress.ReportSamplesProcessed(kSecond, 30, 6);
    EXPECT_TRUE(WasInitialDataNotified());

    const OverallProgress overall = mProgress.GetOverallProgress();
    EXPECT_EQ(overall.mSamplesCollected, 50u);
    EXPECT_EQ(overall.mSamplesProcessed, 30u);
    EXPECT_EQ(overall.mMemoryConsumedBytes, 11u);
}

TEST_F(ProgressManagerTest, AnIdCanBeUsedAgainOnceUnregistered)
{
    mProgress.RegisterAsAlgorithm(1, false, 1);
    mProgress.UnregisterAlgorithm(1);
    mProgress.ReportAlgorithmProgress(1, 50); // A late report must not claim the id again.
    mProgress.RegisterAsAlgorithm(1, false, 1);
    EXPECT_EQ(mProgress.GetAlgorithmProgress(1).mProgressSample, 0u);
}

TEST_F(ProgressManagerTest, AnOldFilesSourceGetsItsDeviceType)
{
    mProgress.ReportSamplesCollected({2, DeviceType::None}, 9);
    mProgress.LoadDeviceType(DeviceType::Vorsk16);
    EXPECT_EQ(mProgress.GetDataSourceProgress(kSecond).mSamplesCollected, 9u);
    EXPECT_THROW(mProgress.GetDataSourceProgress({2, DeviceType::None}), std::out_of_range);
}

TEST_F(ProgressManagerTest, BrokenRulesAreFatal)
{
    mProgress.RegisterAsAlgorithm(1, true, 1);
    mProgress.ReportAlgorithmProgress(1, 20);
    mProgress.ReportAlgorithmProgress(1, 20);
    EXPECT_EXIT(mProgress.ReportAlgorithmProgress(1, 10), ExitedWithCode(1), "Trigger alg is reporting backwards.");
    EXPECT_EXIT(mProgress.RegisterAsAlgorithm(1, false, 1), ExitedWithCode(1), "double registration!");
    EXPECT_EXIT(mProgress.SetTargetSample(5), ExitedWithCode(1), "until after we've triggered");
    EXPECT_EXIT(mProgress.GetStartingSampleNative(2), ExitedWithCode(1), "Algorithm not found");
}
