// The capture side of the facade.

#include "acquisition/capture/DataFacade.h"

#include "acquisition/capture/Capture.h"
#include "acquisition/capture/DataCollector.h"
#include "acquisition/capture/Trigger.h"
#include "acquisition/devices/VorskAnalyzerDevice.h"
#include "acquisition/storage/ConditionManagerImplementation.h"
#include "acquisition/storage/DeviceCollection.h"
#include "acquisition/storage/ProgressManagerImplementation.h"
#include "foundation/ComputationUtilities.h"
#include "foundation/RecoverableException.h"
#include "foundation/ThreadStart.h"
#include "foundation/settings/DeviceConfiguration.h"
#include "sdk/PluginGuard.h"

#include <vorsk/Analyzer.h>

#include <algorithm>
#include <functional>
#include <new>
#include <stdexcept>
#include <utility>

namespace {

// A demonstration device plays an analyzer's traffic through this. A plug-in whose Simulate fails is named in the log,
// and the device leaves its traffic out from then on. Running out of memory passes on as std::bad_alloc, which ends
// the capture.
SimulationGenerator GuardedSimulation(std::shared_ptr<Analyzer> analyzer)
{
    return [analyzer = std::move(analyzer)](std::uint64_t newestSample, std::uint32_t sampleRateHz,
                                            std::vector<SimulationChannelDescriptor*>& descriptors) {
        std::uint32_t count = 0;
        bool outOfMemory = false;
        const std::string failure =
            GuardPluginCall([&] { return DescribePlugin(*analyzer); },
                            [&] {
                                try {
                                    count = analyzer->Simulate(newestSample, sampleRateHz, descriptors);
                                } catch (const std::bad_alloc&) {
                                    outOfMemory = true;
                                }
                            });
        if (outOfMemory)
            throw std::bad_alloc();
        if (!failure.empty())
            throw std::runtime_error(failure);
        return count;
    };
}

void LogTimeBase(const CaptureSettings& settings)
{
    const std::uint32_t digital = settings.mDigitalSampleRateHz;
    const std::uint32_t analog = settings.mAnalogSampleRateHz;
    std::uint32_t digitalMultiplier = 1;
    std::uint32_t analogMultiplier = 1;
    const std::uint32_t timeBase = LcmWithFactors(digital, analog, &digitalMultiplier, &analogMultiplier);
    VORSK_LOG("Starting capture. LCM: %u, Digital:%u, Analog:%u, Digital Multiplier:%u, Analog Multipler:%u", timeBase,
              digital, analog, digitalMultiplier, analogMultiplier);
}

void CreateStore(Capture& capture)
{
    const CaptureSettings& settings = capture.mCaptureSettings;
    capture.mDeviceCollection =
        std::make_shared<DeviceCollection>(settings.mAnalogSampleRateHz, settings.mDigitalSampleRateHz,
                                           capture.mProgressManager.get(), capture.mConditionManager.get());
    capture.mDeviceCollection->AddDevice(settings.mDeviceId, settings.mChannels, settings.mDigitalSampleRateHz,
                                         settings.mAnalogSampleRateHz,
                                         DeviceConfiguration::GetDataPackingType(settings.mDeviceId.mDeviceType));
    capture.mDeviceCollection->FinishedAddingDevices();
}

std::vector<std::shared_ptr<Analyzer>> GetFittingAnalyzers(const Capture& capture)
{
    const CaptureSettings& settings = capture.mCaptureSettings;
    std::vector<std::shared_ptr<Analyzer>> fitting;
    for (const auto& [index, analyzer] : capture.mAnalyzers) {
        if (analyzer->IsValid(settings.mChannels.data(), static_cast<std::uint32_t>(settings.mChannels.size())) &&
            analyzer->DoesAnalyzerUseDevice(settings.mDeviceId.mDeviceId))
            fitting.push_back(analyzer);
    }
    return fitting;
}

void StartAlgorithms(Capture& capture)
{
    ProgressManager& progress = *capture.mProgressManager;
    const bool waitsForTrigger = capture.mTrigger->IsTriggerChannelSet();
    if (waitsForTrigger)
        progress.RegisterAsAlgorithm(capture.mTrigger->GetAlgorithmId(), true, capture.GetDigitalMultiplier());
    for (const auto& [index, analyzer] : capture.mAnalyzers)
        progress.RegisterAsAlgorithm(analyzer->AlgorithmId(), false, capture.GetDigitalMultiplier());
    progress.SetCaptureSampleCounts(capture.mCaptureSettings.mPreTriggerBufferSize,
                                    capture.mCaptureSettings.mNumSamples);

    for (const auto& analyzer : GetFittingAnalyzers(capture)) {
        analyzer->Init(capture.mDeviceCollection.get(), capture.mConditionManager.get(), &progress);
        analyzer->StartProcessing();
    }
    if (waitsForTrigger)
        capture.mTrigger->Start();
}

// The store reads the stream by the capture's settings, so the device has to sample by the same ones, whatever has
// been chosen for it since.
DeviceSettings GetSamplingSetup(const VorskAnalyzerDevice& device, const CaptureSettings& capture)
{
    DeviceSettings setup = device.CreateDeviceSettings();
    const std::vector<std::uint32_t> wanted = Channel::GetChannelIndexes(capture.GetDigitalChannels());
    for (std::uint32_t index = 0; index < setup.GetChannelCount(); ++index) {
        if (setup.Channel(index).IsDigitalSelectable())
            setup.Channel(index).EnableDigital(std::ranges::find(wanted, index) != wanted.end());
    }
    std::vector<std::uint32_t> enabled;
    std::vector<std::uint32_t> analog;
    setup.GetEnabledChannelIndexes(enabled, analog);
    if (wanted.empty() || enabled != wanted)
        VORSK_THROW("The device cannot sample the capture's channels.");

    const std::vector<SampleRateOption> offered = setup.GetDigitalOnlyPerforamnceOptions();
    const auto option =
        std::ranges::find(offered, capture.mDigitalSampleRateHz, &SampleRateOption::DigitalSampleRateHz);
    if (option == offered.end())
        VORSK_THROW("The device cannot sample these channels at %u Hz.", capture.mDigitalSampleRateHz);
    setup.SetDigitalOnlyPerformanceOption(*option);
    return setup;
}

} // namespace

void DataFacade::StartCollection(const std::shared_ptr<Capture>& capture)
{
    VORSK_CHECK(!mDataCollector, "Already collecting");
    mCollectingSession = capture;
    LogTimeBase(capture->mCaptureSettings);
    // A capture that cannot start fails as one that breaks off does, and its caller ends it the same way.
    try {
        CreateStore(*capture);
        StartCollector(*capture);
    } catch (const ThreadStartError& error) {
        capture->mProgressManager->SetError(error.what());
    } catch (const RecoverableException&) {
        capture->mProgressManager->SetError();
    }
}

void DataFacade::StartCollector(Capture& capture)
{
    // A demonstration device cannot be stopped from its own thread. It runs on until StopCollection.
    const std::shared_ptr<VorskAnalyzerDevice> device = FindDevice(capture.mCaptureSettings.mDeviceId);
    std::function<void()> onFull;
    if (device && !device->IsFake())
        onFull = [this] { StopDevice(); };
    mDataCollector = std::make_shared<DataCollector>(capture.mDeviceCollection, std::move(onFull));
    emit DataCollectorReadySignal();
    {
        const std::lock_guard lock(mStopMutex);
        mCollectingDevice = device;
        mCollectingDeviceStopped = false;
    }

    StartAlgorithms(capture);
    if (!device)
        VORSK_THROW("Capturing with disconnected device.");
    StartDevice(device, capture);
}

void DataFacade::StartDevice(const std::shared_ptr<VorskAnalyzerDevice>& device, const Capture& capture)
{
    device->SetDataCallback(std::bind_front(&DataCollector::OnData, mDataCollector));
    device->SetErrorCallback(std::bind_front(&DataCollector::OnError, mDataCollector));
    if (device->IsFake()) {
        for (const auto& analyzer : GetFittingAnalyzers(capture))
            device->AddSimulationGenerator(GuardedSimulation(analyzer));
    }
    device->StartSampling(GetSamplingSetup(*device, capture.mCaptureSettings));
}

void DataFacade::StopDevice()
{
    const std::lock_guard lock(mStopMutex);
    if (std::exchange(mCollectingDeviceStopped, true))
        VORSK_LOG("Detected instance of double-stop");
    else if (mCollectingDevice)
        mCollectingDevice->Stop();
    else
        VORSK_LOG("A non-connected Collecting Device was 'StopDevice'");
}

void DataFacade::StopCollection()
{
    if (!mDataCollector)
        return;
    StopDevice();
    std::exchange(mDataCollector, nullptr)->Close();

    // With the collector closed, no other thread can reach this member.
    if (const std::shared_ptr<VorskAnalyzerDevice> device = std::exchange(mCollectingDevice, nullptr))
        device->ClearSimulationGenerators();
}

void DataFacade::StopThreads()
{
    const std::shared_ptr<Capture> capture = mCollectingSession.lock();
    if (!capture) {
        VORSK_LOG("Stop Threads called when mCollectingSession was false");
        return;
    }
    capture->mDeviceCollection->StopWorkerThreads();
    // All are asked before any is awaited, so that they wind down together.
    for (const auto& [index, analyzer] : capture->mAnalyzers)
        analyzer->SetThreadMustExit();
    for (const auto& [index, analyzer] : capture->mAnalyzers)
        analyzer->StopWorkerThread();
    capture->mTrigger->Stop();
}
