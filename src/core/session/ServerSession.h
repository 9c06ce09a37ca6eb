#pragma once

#include "acquisition/capture/Capture.h"
#include "core/analyzers/AnalyzerRunWatch.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class AnalyzerResults;
class RangeMeter;
class AnalyzerSearch;
class SearchDB;
struct OverallProgress;

// The core's half of a capture: its samples, its trigger and its analyzers. Always held by a shared pointer.
//
// The operations belong to the GUI thread. A job on another thread takes what it needs there, and keeps it: the
// session, GetDeviceCollection and GetAnalyzerResults all stay readable after the session is deleted.
class ServerSession : public Capture, public std::enable_shared_from_this<ServerSession> {
public:
    ServerSession(const CaptureSettings& settings, std::shared_ptr<TriggerSettings> triggerSettings);
    ~ServerSession() override;

    CaptureSettings GetCaptureSettings() const { return mCaptureSettings; }
    std::vector<Channel> GetCaptureChannels() const { return mCaptureSettings.mChannels; }
    std::shared_ptr<Trigger> GetTrigger() const { return mTrigger; }
    // Null for a session without samples. The pointer keeps the session alive, whose managers the store uses.
    std::shared_ptr<DeviceCollection> GetDeviceCollection() const;
    // All zeros for a session without samples.
    OverallProgress GetOverallProgress() const;

    // Adds the analyzer under the index above the highest in use, without starting it. A session that is read from a
    // file gets its store first.
    std::uint32_t AddAnalyzer(std::shared_ptr<Analyzer> analyzer);
    // Ends the previous run and withdraws its results; then decodes from the sample, if the capture has the channels.
    void StartAnalyzer(std::uint32_t index, std::uint64_t startSample);
    // As ApiInterface::GetAnalyzerProgress.
    double PollAnalyzer(std::uint32_t index, bool& done);
    void RemoveAnalyzer(std::uint32_t index);
    void RemoveAllAnalyzers();
    // The results of the present run; null when there is none, or no such analyzer.
    std::shared_ptr<AnalyzerResults> GetAnalyzerResults(std::uint32_t index) const;

    // Takes over the analyzers' runs that the capture engine has started.
    void AdoptAnalyzerRuns();

    // Has the present runs, and all later ones, indexed for the protocol search.
    void EnableSearch(std::shared_ptr<SearchDB> database);
    // Null unless it was enabled.
    AnalyzerSearch* GetAnalyzerSearch() const { return mAnalyzerSearch.get(); }

    // Ends all threads and lets the analyzers go. The samples stay readable.
    void Close();

    std::uint32_t mId = 0;
    // From the start of a capture until it is complete, is cancelled or fails.
    bool mIsCapturing = false;
    // The device is stopped, having delivered all that was wanted or failed; only encoding may still go on.
    bool mIsCollected = false;
    // For the channels that have been measured. They remember what they have walked.
    std::map<Channel, std::shared_ptr<RangeMeter>> mRangeMeters;

private:
    // Every run begins and ends in these two.
    void OnRunStarted(std::uint32_t index, std::uint64_t startSample);
    void EndRun(std::uint32_t index);

    // Holds an entry exactly for the analyzers whose results are valid.
    std::map<std::uint32_t, AnalyzerRunWatch> mAnalyzerRuns;
    std::unique_ptr<AnalyzerSearch> mAnalyzerSearch;
};
