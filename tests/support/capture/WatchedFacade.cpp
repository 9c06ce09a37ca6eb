#include "support/capture/WatchedFacade.h"

#include "acquisition/storage/DeviceCollection.h"
#include "acquisition/storage/DllSafeConditionImplementation.h"
#include "acquisition/storage/ProgressManagerImplementation.h"
#include "foundation/settings/DeviceConfiguration.h"

#include <gtest/gtest.h>

#include <numeric>

WatchedFacade::WatchedFacade(DeviceSearch search)
{
    const auto handShake = std::make_shared<DllSafeConditionImplementation>();
    mFacade = std::make_shared<DataFacade>(handShake);
    QObject::connect(mFacade.get(), &DataFacade::ConnectedDevicesChanged, [this, handShake] {
        const std::lock_guard lock(mMutex);
        mReports.push_back(mFacade->GetConnectedDeviceIds());
        handShake->Notify();
    });
    QObject::connect(mFacade.get(), &DataFacade::DeviceMessageSignal, [this](const QString& message) {
        const std::lock_guard lock(mMutex);
        mMessages.push_back(message.toStdString());
    });
    mFacade->BeginConnect(search);
}

WatchedFacade::~WatchedFacade()
{
    mFacade->EndConnect();
}

std::vector<std::vector<DeviceId>> WatchedFacade::GetReports() const
{
    const std::lock_guard lock(mMutex);
    return mReports;
}

std::vector<std::string> WatchedFacade::GetMessages() const
{
    const std::lock_guard lock(mMutex);
    return mMessages;
}

std::vector<DeviceId> WatchedFacade::AwaitReport(bool fake) const
{
    std::vector<DeviceId> latest;
    const bool reported = Eventually([&] {
        const auto reports = GetReports();
        if (reports.empty())
            return false;
        latest = reports.back();
        return mFacade->GetDeviceConfigurationById(latest.at(0))->IsFake() == fake;
    });
    EXPECT_TRUE(reported);
    return reported ? latest : std::vector<DeviceId>();
}

DeviceId WatchedFacade::AwaitRealDevice() const
{
    const std::vector<DeviceId> ids = AwaitReport(false);
    EXPECT_EQ(ids.size(), 1u);
    return ids.empty() ? DeviceId() : ids.front();
}

std::vector<DeviceId> WatchedFacade::AwaitDemonstrationDevices() const
{
    return AwaitReport(true);
}

std::shared_ptr<Capture> WatchedFacade::MakeCapture(const DeviceId& id, std::uint32_t rateHz, std::uint64_t samples,
                                                    std::vector<std::uint32_t> channelIndexes)
{
    if (channelIndexes.empty()) {
        channelIndexes.resize(id.mDeviceType == DeviceType::Vorsk ? 8 : 16);
        std::iota(channelIndexes.begin(), channelIndexes.end(), 0u);
    }
    CaptureSettings settings;
    settings.mDigitalSampleRateHz = rateHz;
    settings.mNumSamples = samples;
    settings.mDeviceId = id;
    settings.mDeviceType = id.mDeviceType;
    for (const std::uint32_t index : channelIndexes)
        settings.mChannels.emplace_back(id.mDeviceId, index);
    return std::make_shared<Capture>(settings, nullptr);
}

bool WatchedFacade::Run(const std::shared_ptr<Capture>& capture)
{
    const ProgressManager& progress = *capture->mProgressManager;
    mFacade->StartCollection(capture);
    EXPECT_TRUE(
        Eventually([&] { return progress.HasError() || progress.GetOverallProgress().mCollectedFraction >= 1; }));
    mFacade->StopCollection();
    EXPECT_TRUE(Eventually([&] { return capture->mDeviceCollection->IsIdle(); }));
    return !progress.HasError();
}
