#include <vorsk/Analyzer.h>

#include "acquisition/storage/ProgressManager.h"
#include "foundation/ThreadStart.h"
#include "foundation/Threads.h"
#include "foundation/VorskDebug.h"
#include "platform/SharedLibrary.h"
#include "sdk/PluginGuard.h"
#include "sdk/run/CaptureFeed.h"
#include "sdk/run/CaptureRun.h"
#include "sdk/run/RunStatus.h"

#include <vorsk/AnalyzerResults.h>
#include <vorsk/AnalyzerSettings.h>
#include <vorsk/TrafficSimulator.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>
#include <thread>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

// Results that an export which is still running may use until the process ends. They are never destroyed, not even as
// the process ends, and stay reachable, so that they are not taken for a leak.
void KeepForItsExport(const AnalyzerResults* results)
{
    static std::mutex mutex;
    static auto* const kept = new std::vector<const AnalyzerResults*>;
    const std::lock_guard lock(mutex);
    kept->push_back(results);
}

// An export runs inside the derived class, so it has to end before the destruction starts.
std::shared_ptr<AnalyzerResults> ShareWithExportGuard(std::unique_ptr<AnalyzerResults> results)
{
    return {results.release(), [](AnalyzerResults* last) {
                std::unique_ptr<AnalyzerResults> owned(last);
                owned->CancelExport();
                if (owned->IsExportRunning())
                    KeepForItsExport(owned.release());
            }};
}

// Stands in for the results that a plug-in failed to make, since callers count on there being some.
class NoResults final : public AnalyzerResults {
public:
    NoResults() : AnalyzerResults({}, {}) {}

private:
    std::vector<std::string> BubbleTexts(const Frame&, const Channel&, DisplayBase) const override { return {}; }
    void Export(ExportJob&) const override { throw std::runtime_error("The analyzer has no results."); }
};

// Includes the unset channel when a required one has not been chosen.
std::vector<Channel> ChannelsInUse(const AnalyzerSettings& settings)
{
    std::vector<Channel> channels;
    for (std::uint32_t index = 0; index < settings.GetChannelsCount(); ++index) {
        std::string label;
        bool inUse = false;
        if (const Channel channel = settings.GetChannel(index, label, inUse); inUse)
            channels.push_back(channel);
    }
    return channels;
}

void DecodeCapture(Analyzer& analyzer, const CaptureBinding& capture, std::uint64_t firstSample,
                   AnalyzerResults& results, RunStatus& status, std::stop_token stop)
{
    SetThreadName(NameOf(analyzer));
    CaptureFeed feed(capture, analyzer.AlgorithmId(), status, stop);
    bool hasBegun = false;
    std::string failure = GuardPluginCall([&] { return status.GetPlugin(); },
                                          [&] {
                                              hasBegun = feed.Begin(firstSample);
                                              if (hasBegun) {
                                                  CaptureRun run(feed, results);
                                                  analyzer.Decode(run);
                                              }
                                          });
    if (hasBegun && failure.empty() && !stop.stop_requested())
        feed.ReportAllRead();
    status.End(stop.stop_requested(), std::move(failure));
}

} // namespace

struct Analyzer::State {
    std::shared_ptr<RunStatus> Status() const
    {
        const std::lock_guard lock(mRunMutex);
        return mStatus;
    }

    void SetRun(std::shared_ptr<AnalyzerResults> results, std::shared_ptr<RunStatus> status)
    {
        const std::lock_guard lock(mRunMutex);
        mResults = std::move(results);
        mStatus = std::move(status);
    }

    std::unique_ptr<AnalyzerSettings> mSettings;
    CaptureBinding mCapture;

    // Used by the one thread that simulates.
    std::unique_ptr<TrafficSimulator> mSimulator;
    std::uint32_t mSimulatedRateHz = 0;
    bool mSimulationFailed = false;

    mutable std::mutex mRunMutex; // Guards the two pointers, not what they point to, and the lasting failure.
    std::shared_ptr<RunStatus> mStatus = std::make_shared<RunStatus>();
    std::shared_ptr<AnalyzerResults> mResults;
    std::string mLastingFailure;

    // Of the controlling thread.
    std::optional<std::chrono::steady_clock::time_point> mStopDeadline;
    bool mIsLeftBehind = false;

    std::jthread mWorker; // Last, so that it is joined first.
};

Analyzer::Analyzer(std::unique_ptr<AnalyzerSettings> settings) : mState(std::make_unique<State>())
{
    mState->mSettings = std::move(settings);
}

Analyzer::~Analyzer() = default;

bool Analyzer::WantsRerun()
{
    return false;
}

// ---- Runs

void Analyzer::Init(DeviceCollection* samples, ConditionManager* conditions, ProgressManager* progress)
{
    StopWorkerThread();
    mState->mCapture = {samples, conditions, progress};
}

void Analyzer::StartProcessing(std::uint64_t firstSample)
{
    VORSK_CHECK(mState->mCapture.mSamples, "an analyzer was started without a capture");
    if (const auto previous = ShareResults()) {
        previous->CancelExport();
        // Its plug-in's code is still running, as when a decode is left behind.
        if (previous->IsExportLeftBehind()) {
            mState->mIsLeftBehind = true;
            FailForGood(previous->GetExportError());
        }
    }
    StopWorkerThread();

    const auto status = std::make_shared<RunStatus>(DescribePlugin(*this));
    // Such a run ends at once, with the reason, as though it had failed.
    if (std::string lasting = GetLastingFailure(); !lasting.empty()) {
        const auto results = ShareWithExportGuard(std::make_unique<NoResults>());
        results->Attach(status);
        mState->SetRun(results, status);
        status->End(false, std::move(lasting));
        return;
    }

    const auto who = [&] { return status->GetPlugin(); };
    std::unique_ptr<AnalyzerResults> made;
    std::string failure = GuardPluginCall(who, [&] { made = MakeResults(); });
    const bool canDecode = made != nullptr;
    const auto results = ShareWithExportGuard(canDecode ? std::move(made) : std::make_unique<NoResults>());
    results->Attach(status);
    mState->SetRun(results, status);

    if (!canDecode) {
        status->End(false, std::move(failure));
        return;
    }
    const std::string name = NameOf(*this);
    try {
        // The binding by value, since a worker that is left behind may still be starting when Init binds another.
        mState->mWorker =
            StartThread(name, [this, capture = mState->mCapture, firstSample, results, status](std::stop_token stop) {
                DecodeCapture(*this, capture, firstSample, *results, *status, std::move(stop));
            });
    } catch (const ThreadStartError& error) {
        status->End(false, error.what());
    }
}

void Analyzer::SetThreadMustExit()
{
    if (!mState->mWorker.joinable())
        return;
    mState->mWorker.request_stop();
    if (!mState->mStopDeadline)
        mState->mStopDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStopPatienceMilliseconds);
}

// A worker that keeps running is given up on rather than waited for, because the capture, the tab or the program that
// wants it gone would wait as long. The thread keeps its own references to the run's results and status; the
// application keeps the analyzer and the capture (IsLeftBehind).
void Analyzer::StopWorkerThread()
{
    std::jthread& worker = mState->mWorker;
    if (!worker.joinable())
        return;
    SetThreadMustExit();
    const std::shared_ptr<RunStatus> status = mState->Status();
    status->WaitForEndUntil(*std::exchange(mState->mStopDeadline, std::nullopt));
    if (status->HasEnded()) {
        worker.join();
        return;
    }

    worker.detach();
    mState->mIsLeftBehind = true;
    // As the run was started, without a further call of the plug-in's code while its decode runs on.
    const std::string& who = status->GetPlugin();
    VORSK_LOG("Analyzer failure in %s: it did not stop when asked, and is left running until the program ends",
              who.c_str());
    std::string notice = who + " did not stop when asked. It is left running until Vorsk ends.";
    status->End(false, notice);
    FailForGood(std::move(notice));
}

bool Analyzer::IsLeftBehind() const
{
    if (mState->mIsLeftBehind)
        return true;
    const std::shared_ptr<AnalyzerResults> results = ShareResults();
    return results && results->IsExportLeftBehind();
}

void Analyzer::FailForGood(std::string reason)
{
    const std::lock_guard lock(mState->mRunMutex);
    if (mState->mLastingFailure.empty())
        mState->mLastingFailure = std::move(reason);
}

bool Analyzer::HasFailedForGood() const
{
    return !GetLastingFailure().empty();
}

std::string Analyzer::GetLastingFailure() const
{
    const std::lock_guard lock(mState->mRunMutex);
    return mState->mLastingFailure;
}

double Analyzer::GetAnalyzerProgress() const
{
    return mState->Status()->GetProgress();
}

std::string Analyzer::GetFailure() const
{
    std::string lasting = GetLastingFailure();
    return lasting.empty() ? mState->Status()->GetFailure() : lasting;
}

std::shared_ptr<AnalyzerResults> Analyzer::ShareResults() const
{
    const std::lock_guard lock(mState->mRunMutex);
    return mState->mResults;
}

bool Analyzer::GetAnalyzerResults(AnalyzerResults** results) const
{
    *results = ShareResults().get();
    return *results != nullptr;
}

std::uint64_t Analyzer::AlgorithmId() const
{
    return AlgorithmIdOf(this);
}

// ---- Settings

AnalyzerSettings* Analyzer::GetAnalyzerSettings() const
{
    return mState->mSettings.get();
}

bool Analyzer::IsValid(const Channel* channels, std::uint32_t count) const
{
    const std::span offered(channels, count);
    return std::ranges::all_of(ChannelsInUse(*mState->mSettings), [&](const Channel& needed) {
        return needed != Channel() &&
               std::ranges::find(offered, needed.mChannelIndex, &Channel::mChannelIndex) != offered.end();
    });
}

bool Analyzer::DoesAnalyzerUseDevice(std::uint64_t deviceId) const
{
    return std::ranges::any_of(ChannelsInUse(*mState->mSettings), [&](const Channel& channel) {
        return channel != Channel() && channel.mDeviceId == deviceId;
    });
}

// ---- Simulation

std::unique_ptr<TrafficSimulator> Analyzer::MakeSimulator(std::uint32_t) const
{
    return nullptr;
}

std::uint32_t Analyzer::Simulate(std::uint64_t newestSample, std::uint32_t sampleRateHz,
                                 std::vector<SimulationChannelDescriptor*>& descriptors)
{
    std::unique_ptr<TrafficSimulator>& simulator = mState->mSimulator;
    const auto extendTraffic = [&] {
        if (std::exchange(mState->mSimulatedRateHz, sampleRateHz) != sampleRateHz)
            simulator = MakeSimulator(sampleRateHz);
        if (simulator)
            simulator->RunPast(newestSample);
    };
    // A simulator that has failed is kept, silent, because the device may still be reading its lines. One that could
    // not get memory is not its plug-in's fault: its silence would be recorded as lines that never changed, so it
    // ends the capture instead.
    if (!mState->mSimulationFailed) {
        bool outOfMemory = false;
        const auto extendWithinMemory = [&] {
            try {
                extendTraffic();
            } catch (const std::bad_alloc&) {
                outOfMemory = true;
            }
        };
        mState->mSimulationFailed =
            !GuardPluginCall([this] { return DescribePlugin(*this); }, extendWithinMemory).empty();
        if (outOfMemory)
            throw std::bad_alloc();
    }

    descriptors = simulator ? simulator->Descriptors() : std::vector<SimulationChannelDescriptor*>();
    return static_cast<std::uint32_t>(descriptors.size());
}

std::string DescribePlugin(const std::string& analyzerName, const std::string& file)
{
    return "\"" + analyzerName + "\" (" + (file.empty() ? "an unknown file" : file) + ")";
}

std::string NameOf(const Analyzer& analyzer)
{
    std::string name;
    GuardPluginCall([&] { return DescribePlugin("", SharedLibrary::FileHolding(&typeid(analyzer))); },
                    [&] {
                        if (const char* own = analyzer.Name())
                            name = own;
                    });
    return name;
}

std::string DescribePlugin(const Analyzer& analyzer)
{
    std::string name;
    try {
        if (const char* own = analyzer.Name())
            name = own;
    } catch (...) {
        // The file alone names it well enough.
    }
    // The type of a plug-in's analyzer is defined in its library, which therefore holds the type's description.
    return DescribePlugin(name, SharedLibrary::FileHolding(&typeid(analyzer)));
}

Analyzer2::Analyzer2(std::unique_ptr<AnalyzerSettings> settings) : Analyzer(std::move(settings)) {}

Analyzer2::~Analyzer2() = default;
