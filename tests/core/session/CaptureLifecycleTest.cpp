#include "acquisition/storage/DeviceCollection.h"
#include "acquisition/storage/ProgressManagerImplementation.h"
#include "core/session/ServerSession.h"
#include "foundation/settings/TriggerSettings.h"
#include "support/core/CoreFixture.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <random>

namespace {

constexpr std::uint64_t kEndless = 1'000'000'000'000;

std::ptrdiff_t CountThreads()
{
    return std::distance(std::filesystem::directory_iterator("/proc/self/task"), {});
}

std::shared_ptr<TriggerSettings> RisingEdgeOn(const Channel& channel)
{
    auto trigger = std::make_shared<TriggerSettings>();
    trigger->setTriggerChannel(channel);
    return trigger;
}

std::shared_ptr<TriggerSettings> NeverOn(const Channel& channel)
{
    auto trigger = RisingEdgeOn(channel);
    trigger->setTriggerType(TriggerType::HighPulse);
    trigger->SetPulseWidth(1000.0, 2000.0);
    return trigger;
}

// All eight channels change at every sample, which keeps the encoder busy.
std::vector<std::uint8_t> BusySamples(std::size_t count)
{
    std::vector<std::uint8_t> samples(count);
    for (std::size_t i = 0; i < count; i += 2)
        samples[i] = 0xFF;
    return samples;
}

class CaptureLifecycleTest : public testing::Test, protected CoreFixture {
protected:
    void ExpectEverySampleIsReadable(const CaptureSettings& settings)
    {
        EXPECT_GE(mApi.GetDataSourceNewestSample(), mApi.GetEndingSample());
        EXPECT_LT(mApi.GetDataSourceSamplesCollected() - mApi.GetDataSourceNewestSample(), 16u);
        for (const Channel& channel : settings.mChannels) {
            EXPECT_EQ(mApi.GetDeviceCollection()->GetBitCollection(channel)->GetEndingSample(),
                      mApi.GetDataSourceNewestSample());
        }
    }
};

TEST_F(CaptureLifecycleTest, CompletesOnlyWhenEverySampleCanBeRead)
{
    std::uint32_t expectedId = 0;
    for (const CaptureSettings& settings : {DemoSettings(DeviceType::Vorsk, 24'000'000, 3'000'000),
                                            DemoSettings(DeviceType::Vorsk16, 100'000'000, 9'000'000, 3)}) {
        EXPECT_EQ(CaptureDemo(settings), ++expectedId);
        EXPECT_EQ(mApi.GetEndingSample(), settings.mNumSamples);
        EXPECT_EQ(mApi.GetSampleRate(), settings.mDigitalSampleRateHz);
        ExpectEverySampleIsReadable(settings);

        mApi.StopCapture();
        const CaptureProgress progress = mApi.GetCaptureProgress();
        EXPECT_TRUE(progress.IsComplete());
        EXPECT_EQ(progress.mDigitalRateMultiplier, 1u);
        EXPECT_EQ(progress.mAnalogRateMultiplier, 0u);
    }
}

TEST_F(CaptureLifecycleTest, IsNotCompleteWhileSamplesWaitToBeEncoded)
{
    const CaptureSettings settings = DemoSettings(DeviceType::Vorsk, 1'000'000, kEndless);
    mApi.CreateNewCaptureSession(settings, nullptr);
    mApi.GetDeviceCollection()->AddData(BusySamples(4'000'000), settings.mDeviceId);

    mApi.StopCapture();
    ASSERT_TRUE(FinishCapture().IsComplete());
    EXPECT_GE(mApi.GetEndingSample(), 4'000'000u);
    EXPECT_EQ(mApi.GetDataSourceNewestSample(), mApi.GetDataSourceSamplesCollected());
    ExpectEverySampleIsReadable(settings);
}

TEST_F(CaptureLifecycleTest, FailureAfterTheTriggerKeepsAndDecodesAllThatWasCollected)
{
    const std::uint32_t serial = AddAnalyzer("Async Serial", {0});
    const CaptureSettings settings = DemoSettings(DeviceType::Vorsk, 1'000'000, kEndless);
    mApi.CreateNewCaptureSession(settings, nullptr);
    for (int buffer = 0; buffer < 4; ++buffer)
        mApi.GetDeviceCollection()->AddData(BusySamples(1'000'000), settings.mDeviceId);
    mApi.ActiveSession()->mProgressManager->SetError();

    const CaptureProgress progress = FinishCapture();
    EXPECT_TRUE(progress.mHasError);
    EXPECT_FALSE(progress.mOutOfMemory);
    EXPECT_DOUBLE_EQ(progress.mSecondsKept, (mApi.GetEndingSample() - mApi.GetStartingSample()) / 1e6);
    EXPECT_GT(progress.mSecondsKept, 3.9);
    ExpectEverySampleIsReadable(settings);
    WaitForAnalyzer(serial);
    EXPECT_EQ(mApi.GetAnalyzerLastProcessedSample(serial), mApi.GetDataSourceNewestSample());
}

TEST_F(CaptureLifecycleTest, KeepsThePreTriggerBufferAndTheSamplesAfterTheTrigger)
{
    CaptureSettings settings = DemoSettings(DeviceType::Vorsk16, 16'000'000, 100'000, 4);
    settings.mPreTriggerBufferSize = 50;
    AddAnalyzer("Async Serial", {2});
    CaptureDemo(settings, RisingEdgeOn(settings.mChannels[2]));

    const std::uint64_t trigger = mApi.GetTriggerSample();
    bool valid = false;
    EXPECT_EQ(mApi.GetBitStatesAtSample(trigger - 1, valid) & 0b100, 0u);
    EXPECT_EQ(mApi.GetBitStatesAtSample(trigger, valid) & 0b100, 0b100u);
    EXPECT_EQ(mApi.GetStartingSample(), trigger - 50);
    EXPECT_EQ(mApi.GetEndingSample(), trigger + 100'000);

    std::uint64_t event = 0;
    EXPECT_TRUE(mApi.GetNextTriggerEvent(trigger - 50, event));
    EXPECT_EQ(event, trigger);
    mApi.CreateTrigger(std::make_shared<TriggerSettings>());
    EXPECT_FALSE(mApi.GetNextTriggerEvent(trigger - 50, event));
}

TEST_F(CaptureLifecycleTest, TriggerOnAChannelThatIsNotCapturedStartsAtOnce)
{
    const CaptureSettings settings = DemoSettings(DeviceType::Vorsk16, 16'000'000, 1000, 4);
    CaptureDemo(settings, RisingEdgeOn(Channel(settings.mDeviceId.mDeviceId, 9)));
    EXPECT_EQ(mApi.GetTriggerSample(), 0u);
}

TEST_F(CaptureLifecycleTest, DeviceThatIsGoneIsACaptureErrorAndTheNextCaptureWorks)
{
    CaptureSettings gone = DemoSettings(DeviceType::Vorsk, 1'000'000, 1000);
    gone.mDeviceId.mDeviceId += 100'000;
    for (Channel& channel : gone.mChannels)
        channel.mDeviceId = gone.mDeviceId.mDeviceId;
    mApi.CreateNewCaptureSession(gone, RisingEdgeOn(gone.mChannels[0]));
    EXPECT_TRUE(FinishCapture().mHasError);

    std::uint64_t edge = 0;
    bool found = true;
    mApi.FindNextRightBitEdge(0, gone.mChannels[0], edge, found);
    EXPECT_FALSE(found);
    CaptureDemo(DemoSettings(DeviceType::Vorsk, 1'000'000, 1000));
}

TEST_F(CaptureLifecycleTest, SamplesOutliveTheirSessionForAJobThatHoldsThem)
{
    const std::uint32_t id = AddCapture({.mSampleCount = 100, .mSignals = {{0, {40}}}});
    const Channel channel = Ch(0);
    const std::weak_ptr<ServerSession> session = mApi.ActiveSession();
    std::shared_ptr<DeviceCollection> samples = mApi.GetDeviceCollection();
    mApi.SetActiveSession(0);
    mApi.DeleteSession(id);

    EXPECT_EQ(samples->GetBitCollection(channel)->Find(50).mBit, 1);
    EXPECT_EQ(samples->GetProgressManager()->GetTargetSample(), 100u);
    samples.reset();
    EXPECT_TRUE(session.expired());
    EXPECT_EQ(AddCapture({.mSampleCount = 1, .mSignals = {{}}}), id + 1);
}

TEST_F(CaptureLifecycleTest, SessionWithoutSamplesAnswersEveryQuery)
{
    mApi.AddSession(std::make_shared<ServerSession>(DemoSettings(DeviceType::Vorsk, 1'000'000, 0), nullptr));
    EXPECT_FALSE(mApi.GetDeviceCollection());
    EXPECT_EQ(mApi.GetStartingSample(), 0u);
    EXPECT_EQ(mApi.GetDataSourceNewestSample(), 0u);
    EXPECT_FALSE(mApi.IsAnalyzerValidWithResults(AddAnalyzer("I2C", {0, 1})));
}

TEST_F(CaptureLifecycleTest, StepsInRandomOrderLeaveNoThreadBehind)
{
    const std::ptrdiff_t threadsBefore = CountThreads();
    std::mt19937 random(2);
    const auto oneIn = [&](unsigned n) { return random() % n == 0; };
    const auto isCapturing = [&] { return mApi.GetActiveSessionId() != 0 && mApi.ActiveSession()->mIsCapturing; };
    std::vector<std::uint32_t> sessions;
    const auto deleteOne = [&] {
        const std::uint32_t id = sessions[random() % sessions.size()];
        if (id == mApi.GetActiveSessionId())
            mApi.SetActiveSession(0);
        mApi.DeleteSession(id);
        std::erase(sessions, id);
    };

    for (int step = 0; step < 600; ++step) {
        const auto analyzers = mApi.GetAnalyzers();
        const unsigned action = random() % 8;
        if (action <= 1 && !isCapturing()) {
            const CaptureSettings settings =
                DemoSettings(oneIn(2) ? DeviceType::Vorsk : DeviceType::Vorsk16, 1'000'000, oneIn(2) ? 1000 : kEndless);
            const Channel channel = settings.mChannels[0];
            sessions.push_back(mApi.CreateNewCaptureSession(settings, oneIn(2)   ? nullptr
                                                                      : oneIn(2) ? RisingEdgeOn(channel)
                                                                                 : NeverOn(channel)));
        } else if (action == 0) {
            ASSERT_TRUE(Eventually([&] { return mApi.GetDataSourceNewestSample() > 0; }));
        } else if (action == 2 && isCapturing() && mApi.GetCaptureProgress().mTriggered) {
            mApi.StopCapture();
            ASSERT_TRUE(FinishCapture().IsComplete());
        } else if (action == 3 && isCapturing()) {
            mApi.CancelCapture();
        } else if (action == 4 && analyzers.size() < 3) {
            oneIn(2) ? AddAnalyzer("Async Serial", {0}) : AddAnalyzer("I2C", {1, 2});
        } else if (action == 5 && !analyzers.empty()) {
            mApi.RemoveAnalyzer(analyzers.begin()->first);
        } else if (action == 6 && !sessions.empty()) {
            deleteOne();
        } else if (action == 7 && !analyzers.empty()) {
            std::string error;
            ASSERT_TRUE(mApi.ApplyAnalyzerSettings(analyzers.begin()->first, error));
        }
    }

    while (!sessions.empty())
        deleteOne();
    EXPECT_TRUE(Eventually([&] { return CountThreads() <= threadsBefore; }));
}

} // namespace
