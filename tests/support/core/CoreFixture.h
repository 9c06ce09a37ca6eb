#pragma once

#include "acquisition/capture/CaptureSettings.h"
#include "core/ApiServer.h"
#include "support/capture/DemoFacade.h"
#include "support/capture/WatchedFacade.h"
#include "support/storage/StoreFixture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Session;
class TriggerSettings;

// A finished capture written down as edges. Signal i becomes channel i.
struct HandMadeCapture {
    std::uint32_t mSampleRateHz = 1'000'000;
    std::uint64_t mSampleCount = 0;
    std::vector<Signal> mSignals = {};
    // Everything before the first sample has been freed. The trigger is at the first sample or later.
    std::uint64_t mFirstSample = 0;
    std::uint64_t mTriggerSample = 0;
};

// Adds the capture to any ApiServer as its new active session, and returns the id. It belongs to device 1.
std::uint32_t AddHandMadeCapture(ApiServer& api, const HandMadeCapture& capture);

// What CoreFixture::AddAnalyzer and WaitForAnalyzer do, for any ApiServer.
std::uint32_t AddAnalyzerOnChannels(ApiServer& api, const std::string& name, std::uint64_t deviceId,
                                    const std::vector<std::uint32_t>& channelIndexes);
void WaitForAnalyzerToEnd(ApiServer& api, std::uint32_t index);

// An ApiServer with both demonstration devices attached and the three analyzers available. A step that does not come
// to an end throws, which fails the test.
class CoreFixture {
public:
    std::uint32_t AddCapture(const HandMadeCapture& capture) { return AddHandMadeCapture(mApi, capture); }

    // Settings for a demonstration device. The 8-channel model always captures all its channels.
    CaptureSettings DemoSettings(DeviceType type, std::uint32_t sampleRateHz, std::uint64_t sampleCount,
                                 std::uint32_t channelCount = 8) const;
    // Captures to the end, and returns the id of the new active session.
    std::uint32_t CaptureDemo(const CaptureSettings& settings, std::shared_ptr<TriggerSettings> trigger = nullptr);
    // Polls the active capture until it is complete or has failed.
    CaptureProgress FinishCapture();

    // A channel of the active session's device, or of device 1 while there is no session.
    Channel Ch(std::uint32_t channelIndex);

    // Adds an analyzer to the active set, gives the channel entries of its form these channels in order, and applies
    // the form. In a finished capture it also waits until all is decoded.
    std::uint32_t AddAnalyzer(const std::string& name, const std::vector<std::uint32_t>& channelIndexes);
    void WaitForAnalyzer(std::uint32_t index);

    // The views' half of the active session, with default settings for each channel.
    std::shared_ptr<Session> MakeClientSession();

    DemoFacade mDevices;
    ApiServer mApi{mDevices.mFacade};
};
