#pragma once

#include "acquisition/capture/Capture.h"
#include "acquisition/capture/DataFacade.h"
#include "foundation/DeviceId.h"
#include "support/platform/Eventually.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// A facade without a window: its reports are noted and answered at once.
class WatchedFacade {
public:
    explicit WatchedFacade(DeviceSearch search);
    ~WatchedFacade();

    std::vector<std::vector<DeviceId>> GetReports() const;
    std::vector<std::string> GetMessages() const;

    // Wait until the latest report lists one real device, or demonstration devices. Failing, they give no device.
    DeviceId AwaitRealDevice() const;
    std::vector<DeviceId> AwaitDemonstrationDevices() const;

    // Not started. Without channel indexes it takes all the device has.
    static std::shared_ptr<Capture> MakeCapture(const DeviceId& id, std::uint32_t rateHz, std::uint64_t samples,
                                                std::vector<std::uint32_t> channelIndexes = {});

    // Starts the capture, waits until it is stored or has failed, and stops it. False when it has failed.
    bool Run(const std::shared_ptr<Capture>& capture);

    std::shared_ptr<DataFacade> mFacade;

private:
    std::vector<DeviceId> AwaitReport(bool fake) const;

    mutable std::mutex mMutex;
    std::vector<std::vector<DeviceId>> mReports;
    std::vector<std::string> mMessages;
};
