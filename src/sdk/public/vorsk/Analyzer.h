#pragma once

#include <vorsk/Channel.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AnalyzerResults;
class AnalyzerSettings;
class ConditionManager;
class DecodeRun;
class DeviceCollection;
class ProgressManager;
class SimulationChannelDescriptor;
class TrafficSimulator;

// A protocol decoder. A plug-in derives from Analyzer2, fills in the virtual operations and exports the class with
// VORSK_ANALYZER_PLUGIN (AnalyzerPluginEntry.h); the other operations are the application's.
//
// Init, StartProcessing, SetThreadMustExit and StopWorkerThread belong to one controlling thread. The queries may be
// made from any thread. Stop the worker before destroying an analyzer: a plug-in's DestroyAnalyzer does so.
class Analyzer {
public:
    virtual ~Analyzer();

    // The worker body. It need never return: the run's cursors unwind it at the end of the data and on a stop. Any
    // other exception ends this run only, and is kept for GetFailure.
    virtual void Decode(DecodeRun& run) = 0;

    // Extends the simulated traffic to beyond `newestSample`, replaces `descriptors` with one entry per simulated
    // line and returns their number. The descriptors belong to the analyzer and stay the same from call to call while
    // the rate does. Needs no Init. The default plays the traffic of MakeSimulator.
    virtual std::uint32_t Simulate(std::uint64_t newestSample, std::uint32_t sampleRateHz,
                                   std::vector<SimulationChannelDescriptor*>& descriptors);

    // The lowest sample rate, in Hz, at which traffic of the applied settings decodes reliably.
    virtual std::uint32_t MinimumSampleRate() const = 0;

    // The name under which the plug-in is registered.
    virtual const char* Name() const = 0;

    // Asked when a run has ended: true has the application decode the capture once more.
    virtual bool WantsRerun();

    // Ends a run in progress and binds the analyzer to a capture. All three must outlive the runs that follow.
    void Init(DeviceCollection* samples, ConditionManager* conditions, ProgressManager* progress);

    // Ends a run or export in progress, replaces the results with empty ones and decodes on a thread of its own, from
    // `firstSample` or the capture's first sample, whichever is later. The worker waits for the trigger and the first
    // data, follows a running capture, and reports its position to the progress manager under AlgorithmId.
    void StartProcessing(std::uint64_t firstSample = 0);

    // Asks the worker to end, without waiting for it.
    void SetThreadMustExit();

    // Asks the worker to end and waits for it, up to kStopPatienceMilliseconds after the first request. The results
    // stay. Harmless when nothing runs. A worker that has not ended by then is left to run on its own (IsLeftBehind),
    // and the analyzer fails for good.
    void StopWorkerThread();
    static constexpr int kStopPatienceMilliseconds = 3000;

    // A worker that did not stop when asked may still be running this analyzer's code, with its results and the
    // capture that Init named: none of them may be destroyed before the process ends. An export of its results that
    // was left behind (AnalyzerResults::IsExportLeftBehind) counts too, and fails the analyzer for good at its next
    // StartProcessing.
    bool IsLeftBehind() const;

    // Fails the analyzer for good, as when a call of its plug-in that it cannot do without has failed: no run starts
    // again, and GetFailure gives the first reason.
    void FailForGood(std::string reason);
    bool HasFailedForGood() const;

    // The share of the capture decoded: 0 before the first run, exactly 1 once a run has ended for whatever reason.
    double GetAnalyzerProgress() const;

    // False until the first StartProcessing. The pointer is good until the next one.
    bool GetAnalyzerResults(AnalyzerResults** results) const;

    // The same results (null when none), for a thread that may still hold them when the analyzer is restarted.
    std::shared_ptr<AnalyzerResults> ShareResults() const;

    // Why the analyzer failed for good, or else why the last run ended early; empty when neither failed.
    std::string GetFailure() const;

    AnalyzerSettings* GetAnalyzerSettings() const;

    // True when every channel that the applied settings need is among `channels`. Only the indexes are compared.
    bool IsValid(const Channel* channels, std::uint32_t count) const;

    bool DoesAnalyzerUseDevice(std::uint64_t deviceId) const;

    // This analyzer's identity for the progress manager: its address.
    std::uint64_t AlgorithmId() const;

protected:
    explicit Analyzer(std::unique_ptr<AnalyzerSettings> settings);

    // Makes the empty results of a new run, on the controlling thread. Give them a copy of the applied settings and
    // read that copy in Decode: the user may apply others while the run and its results are in use.
    virtual std::unique_ptr<AnalyzerResults> MakeResults() const = 0;

    // Makes the traffic that demonstration devices show for this analyzer. The default, null, shows none.
    virtual std::unique_ptr<TrafficSimulator> MakeSimulator(std::uint32_t sampleRateHz) const;

    // The settings object that was given to the constructor.
    template <class ConcreteSettings>
    const ConcreteSettings& SettingsAs() const
    {
        return static_cast<const ConcreteSettings&>(*GetAnalyzerSettings());
    }

private:
    std::string GetLastingFailure() const;

    struct State;
    std::unique_ptr<State> mState;
};

// An analyzer whose frames are also indexed for the protocol search.
class Analyzer2 : public Analyzer {
public:
    ~Analyzer2() override;

protected:
    explicit Analyzer2(std::unique_ptr<AnalyzerSettings> settings);
};
