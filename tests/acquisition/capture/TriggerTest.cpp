#include "acquisition/capture/Trigger.h"

#include "acquisition/capture/Capture.h"
#include "foundation/settings/TriggerSettings.h"
#include "support/storage/StoreFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

namespace {

using enum TriggerType;
using Event = std::optional<std::uint64_t>;

constexpr std::uint32_t kRateHz = 1'000'000; // a sample is a microsecond
constexpr DeviceId kDevice{1, DeviceType::Vorsk};
constexpr std::uint64_t kKeepAll = 1'000'000'000;

Channel Ch(std::uint32_t index)
{
    return {kDevice.mDeviceId, index};
}

// A trigger on channel 0.
struct Wish {
    TriggerType mType;
    std::vector<std::uint32_t> mHigh = {};
    std::vector<std::uint32_t> mLow = {};
    double mShortest = 0.0;
    double mLongest = 1.0;

    std::shared_ptr<TriggerSettings> Settings() const
    {
        auto settings = std::make_shared<TriggerSettings>();
        settings->setTriggerType(mType);
        settings->setTriggerChannel(Ch(0));
        settings->SetPulseWidth(mShortest, mLongest);
        for (const std::uint32_t index : mHigh)
            settings->setRequiredHighChannel(Ch(index));
        for (const std::uint32_t index : mLow)
            settings->setRequiredLowChannel(Ch(index));
        return settings;
    }
};

CaptureSettings EightChannels()
{
    CaptureSettings settings;
    settings.mDigitalSampleRateHz = kRateHz;
    for (std::uint32_t index = 0; index < 8; ++index)
        settings.mChannels.push_back(Ch(index));
    return settings;
}

class LiveCapture : public Capture {
public:
    LiveCapture(std::shared_ptr<TriggerSettings> trigger, std::uint64_t preTriggerSamples)
        : Capture(EightChannels(), std::move(trigger))
    {
        mDeviceCollection =
            std::make_shared<DeviceCollection>(0, kRateHz, mProgressManager.get(), mConditionManager.get());
        mDeviceCollection->AddDevice(kDevice, mCaptureSettings.mChannels, kRateHz, 0, PackingType::BytePerSample);
        mDeviceCollection->FinishedAddingDevices();
        mProgressManager->RegisterAsAlgorithm(mTrigger->GetAlgorithmId(), true, 1);
        mProgressManager->SetCaptureSampleCounts(preTriggerSamples, 1000);
        mTrigger->Start();
    }

    // Lets the search catch up after each buffer, so that the store frees all it may.
    Event Feed(std::vector<Signal> lines, std::size_t sampleCount, std::size_t bufferSize)
    {
        lines.resize(8);
        const std::vector<std::uint8_t> bytes = PackSamples(lines, sampleCount, PackingType::BytePerSample);
        for (std::size_t fed = 0; fed < sampleCount;) {
            const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(fed);
            const std::size_t size = std::min(bufferSize, sampleCount - fed);
            mDeviceCollection->AddData({first, first + static_cast<std::ptrdiff_t>(size)}, kDevice);
            fed += size;
            while (!mDeviceCollection->IsIdle() ||
                   (!mProgressManager->IsTriggered() && mProgressManager->GetTriggerProgressSample() < fed))
                std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        return mProgressManager->IsTriggered() ? Event(mProgressManager->GetTriggerSample()) : std::nullopt;
    }

    Event Next(std::uint64_t from) const
    {
        std::uint64_t event = 0;
        return mTrigger->GetNextEvent(from, event) ? Event(event) : std::nullopt;
    }
    Event Previous(std::uint64_t from) const
    {
        std::uint64_t event = 0;
        return mTrigger->GetPreviousEvent(from, event) ? Event(event) : std::nullopt;
    }
};

// Channel 0 is high during [10, 11), [20, 22), [30, 33), [50, 52) and [70, 80).
const std::vector<Signal> kSignals = {
    {0, {10, 11, 20, 22, 30, 33, 50, 52, 70, 80}},
    {0, {21, 52, 60}}, // high during [21, 52) and from 60 on
    {1, {50}},         // low from 50 on
};
constexpr std::size_t kSampleCount = 100;

TEST(TriggerTest, FiresAtTheExactSampleAndFindsTheSameEventAfterwards)
{
    const struct {
        const char* mWhat;
        Wish mWish;
        Event mFirst;
    } cases[] = {
        {"rising", {RisingEdge}, 10},
        {"falling", {FallingEdge}, 11},
        {"required level comes one sample late", {RisingEdge, {1}}, 30},
        {"required level comes with the edge", {RisingEdge, {1}, {2}}, 50},
        {"required level goes with the edge", {FallingEdge, {1}, {2}}, 80},
        {"required level never comes", {RisingEdge, {3}}, std::nullopt},
        {"required channel is not captured", {RisingEdge, {12}}, 10},
        {"width between the limits", {HighPulse, {}, {}, 1.5e-6, 2.5e-6}, 22},
        {"width on both limits", {HighPulse, {}, {}, 3e-6, 3e-6}, 33},
        {"no such width", {HighPulse, {}, {}, 4e-6, 9e-6}, std::nullopt},
        {"first pulse counts from sample 0", {LowPulse, {}, {}, 10e-6, 10e-6}, 10},
        {"long low pulse", {LowPulse, {}, {}, 11e-6}, 50},
        {"required level must hold from the pulse's start", {HighPulse, {1}}, 33},
        {"required level must hold through the pulse's end", {HighPulse, {1}, {2}}, 80},
    };
    for (const auto& [what, wish, first] : cases) {
        SCOPED_TRACE(what);
        // Without a pre-trigger buffer the start of every pulse is freed before its end arrives.
        for (const std::size_t bufferSize : {1, 7})
            EXPECT_EQ(LiveCapture(wish.Settings(), 0).Feed(kSignals, kSampleCount, bufferSize), first) << bufferSize;

        LiveCapture whole(wish.Settings(), kKeepAll);
        EXPECT_EQ(whole.Feed(kSignals, kSampleCount, kSampleCount), first);
        EXPECT_EQ(whole.Next(0), first);
    }
}

TEST(TriggerTest, StepsFromEventToEvent)
{
    LiveCapture capture(Wish{RisingEdge}.Settings(), kKeepAll);
    capture.Feed(kSignals, kSampleCount, kSampleCount);

    const struct {
        Wish mWish;
        std::uint64_t mFrom;
        Event mNext;
        Event mPrevious;
    } cases[] = {
        {{RisingEdge}, 19, 20, 9},
        {{RisingEdge}, 20, 30, 19},
        {{RisingEdge}, 5, 10, std::nullopt},
        {{FallingEdge}, 5'000'000'000, std::nullopt, 79},
        {{RisingEdge, {}, {1}}, 99, std::nullopt, 19},
        {{HighPulse, {}, {}, 2e-6, 2e-6}, 40, 52, 19},
        {{HighPulse, {}, {}, 4e-6, 4e-6}, 76, 80, std::nullopt}, // a pulse counts from where the search starts
        {{HighPulse, {1}, {}, 0.0, 3e-6}, 40, std::nullopt, 29},
        {{HighPulse, {1}}, 25, 33, std::nullopt},
        {{LowPulse, {}, {}, 17e-6, 17e-6}, 60, std::nullopt, 32},
    };
    for (const auto& [wish, from, next, previous] : cases) {
        SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(wish.mType) << " from " << from);
        capture.mTrigger->SetTriggerSettings(wish.Settings());
        EXPECT_EQ(capture.Next(from), next);
        EXPECT_EQ(capture.Previous(from), previous);
    }

    for (const Channel& unusable : {Channel(), Ch(12)}) {
        const auto settings = std::make_shared<TriggerSettings>();
        settings->setTriggerChannel(unusable);
        capture.mTrigger->SetTriggerSettings(settings);
        EXPECT_FALSE(capture.mTrigger->IsTriggerChannelSet());
        EXPECT_EQ(capture.Next(0), std::nullopt);
        EXPECT_EQ(capture.Previous(99), std::nullopt);
    }
}

TEST(TriggerTest, RunningSearchIgnoresLaterEditsOfItsSettings)
{
    const auto settings = Wish{FallingEdge}.Settings();
    LiveCapture capture(settings, kKeepAll);
    settings->setTriggerType(RisingEdge);
    EXPECT_EQ(capture.Feed(kSignals, kSampleCount, 7), 11u);
    EXPECT_EQ(capture.Next(0), 10u);
}

TEST(TriggerTest, StopsWhenNoDataEverCame)
{
    LiveCapture capture(Wish{RisingEdge, {1}}.Settings(), 0);
    EXPECT_EQ(capture.Next(0), std::nullopt);
    capture.mTrigger->Stop();
    EXPECT_FALSE(capture.mProgressManager->IsTriggered());
}

} // namespace
