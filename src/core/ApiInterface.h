#pragma once

#include "acquisition/capture/CaptureSettings.h"
#include "core/analyzers/AnalyzerExportOption.h"
#include "core/graph/GraphRun.h"
#include "core/session/CaptureProgress.h"
#include "foundation/FixedPoint.h"

#include <vorsk/Channel.h>
#include <vorsk/DisplayBase.h>
#include <vorsk/MarkerType.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AnalyzerResults;
class AnalyzerSettingInterface;
class ApiClientSettings;
class RangeMeter;
class SearchQuery;
class SessionFileSave;
class TriggerSettings;
struct SearchRequest;
enum class AnalyzerExportState;

// The one door through which the views reach captures and analyzers.
//
// Every operation belongs to the GUI thread. Sample numbers count in the capture's time base (GetSampleRate).
// Operations on samples, on the capture's progress and on analyzer runs need an active session. The other analyzer
// operations work on the "active set": the analyzers of the active session or, while there is none, the pending ones,
// which every new capture receives copies of. An analyzer index must be one that the set holds. Channels must be
// digital.
class ApiInterface {
public:
    // ---- Samples of the active capture ----

    virtual std::uint64_t GetStartingSample() = 0;
    virtual std::uint64_t GetTriggerSample() = 0;
    // One past the last sample that can be read.
    virtual std::uint64_t GetDataSourceNewestSample() = 0;
    virtual std::uint32_t GetSampleRate() = 0;
    // The sample up to which the capture was asked to record; the data usually reaches a little further.
    virtual std::uint64_t GetEndingSample() = 0;
    virtual std::uint64_t GetDataSourceSamplesCollected() = 0;

    // A sample outside the data is taken as the nearest one inside, and a channel without data has no edges.
    // The first sample of the level that holds at `sample`, and that level. Not found in the capture's first level.
    virtual void FindNextLeftBitEdge(std::uint64_t sample, const Channel& channel, std::uint64_t& edge, bool& found,
                                     std::uint32_t& bitState) = 0;
    // The first sample of the next level; when there is none, not found and the end of the data.
    virtual void FindNextRightBitEdge(std::uint64_t sample, const Channel& channel, std::uint64_t& edge,
                                      bool& found) = 0;

    // The next edge that meets the trigger settings, or the sample before the previous one. False without a trigger.
    // Given `resumeFrom`, a search gives up after a few milliseconds, and says there from which sample to go on.
    virtual bool GetNextTriggerEvent(std::uint64_t sample, std::uint64_t& event,
                                     std::optional<std::uint64_t>* resumeFrom = nullptr) = 0;
    virtual bool GetPreviousTriggerEvent(std::uint64_t sample, std::uint64_t& event,
                                         std::optional<std::uint64_t>* resumeFrom = nullptr) = 0;

    // Bit i is the level of the capture's i-th digital channel. Not valid outside the data.
    virtual std::uint64_t GetBitStatesAtSample(std::uint64_t sample, bool& valid) = 0;

    // What one row draws. Column c begins at sample (pan + c * zoom) / 256. Each list is grown to `width` entries if
    // it is shorter, and its count says how many are valid; all three ascend. The transition column that ends a run
    // is also the first column of the next run, if there is one. The last run and the last transition column may lie
    // beyond the width, though never so far that arithmetic on them overflows. The cost follows the width, not the
    // number of edges.
    virtual void GetGraphDisplay(std::uint32_t width, Brelix::FixedPoint pan, Brelix::FixedPoint zoom,
                                 const Channel& channel, std::vector<GraphRun>& lowRuns,
                                 std::vector<GraphRun>& highRuns, std::vector<std::int32_t>& transitionColumns,
                                 std::uint32_t& lowCount, std::uint32_t& highCount, std::uint32_t& transitionCount) = 0;

    // What measures the channel, for immediate use. Any channel may be asked for, even without an active session: the
    // result is null where there are no samples.
    virtual RangeMeter* GetRangeMeter(const Channel& channel) = 0;

    // Not supported: calling it is a fatal error.
    virtual void GetSnapSample(std::uint64_t sample, const Channel& channel) = 0;

    // ---- Capturing ----

    // Creates, activates and starts a session and returns its id. No other capture may be running. A device that
    // fails to start shows as an error in GetCaptureProgress.
    virtual std::uint32_t CreateNewCaptureSession(const CaptureSettings& settings,
                                                  std::shared_ptr<TriggerSettings> triggerSettings) = 0;
    // Ends the active capture and all its threads. The session stays until it is deleted.
    virtual void CancelCapture() = 0;
    // Lets a triggered capture complete at the samples collected so far. Ignored once the capture has ended.
    virtual void StopCapture() = 0;
    // Not supported: calling it is a fatal error.
    virtual void SkipTrigger() = 0;
    // The settings that the trigger events of the active session follow from now on.
    virtual void CreateTrigger(std::shared_ptr<TriggerSettings> triggerSettings) = 0;
    // Poll this until it reports an error or completion: it is also what ends the capture.
    virtual CaptureProgress GetCaptureProgress() = 0;

    // ---- Sessions; ids count up from 1, and 0 stands for none ----

    virtual std::uint32_t GetActiveSessionId() = 0;
    virtual void SetActiveSession(std::uint32_t sessionId) = 0;
    // The session must not be the active one.
    virtual void DeleteSession(std::uint32_t sessionId) = 0;

    // ---- Session files; paths are UTF-8 ----

    // Starts writing the active session, which must be a finished capture, with the client's half of it, on a thread
    // of its own; the job says how it went. What it needs is taken now, so the session may change or go meanwhile. A
    // session that cannot be saved throws a std::exception whose text is fit to show.
    virtual std::unique_ptr<SessionFileSave> StartSaveFile(const std::string& path,
                                                           const ApiClientSettings& client) = 0;
    // The same, waiting for the end. Any failure throws a std::exception whose text is fit to show, and leaves an
    // earlier file of that name as it was.
    virtual void SaveFile(const std::string& path, const ApiClientSettings& client) = 0;
    // Makes a new active session of the file, starts its analyzers, fills both records and returns the id. A file that
    // is refused gives 0 and changes nothing. One that the memory ran short for throws a FileNeedsMemoryError, and
    // changes nothing either.
    virtual std::uint32_t LoadFile(const std::string& path, FlatCaptureSettings& captureSettings,
                                   ApiClientSettings& client) = 0;

    // ---- Analyzers in storable form: four parallel lists, by ascending index ----

    // Appends the pending analyzers when `pending` is set, else the active set.
    virtual void SaveAnalyzers(std::vector<std::string>& names, std::vector<std::string>& settingsTexts,
                               std::vector<bool>& useSystemDisplayBase, std::vector<DisplayBase>& displayBases,
                               bool pending) = 0;
    // Replaces the active set. An entry is skipped when its plug-in is missing or one of the lists lacks it.
    virtual void LoadAnalyzers(const std::vector<std::string>& names, const std::vector<std::string>& settingsTexts,
                               const std::vector<bool>& useSystemDisplayBase,
                               const std::vector<DisplayBase>& displayBases) = 0;

    // ---- Analyzer sets and runs; session id 0 names the pending set ----

    // Returns the new index, one above the highest in use. The analyzer starts when its settings are applied.
    virtual std::uint32_t AddAnalyzer(const std::string& pluginName) = 0;
    virtual void RemoveAnalyzer(std::uint32_t index) = 0;
    // Plug-in names by analyzer index.
    virtual std::map<std::uint32_t, std::string> GetSessionAnalyzers(std::uint32_t sessionId) = 0;
    virtual std::map<std::uint32_t, std::string> GetAnalyzers() = 0;
    // The names of all plug-ins, unsorted.
    virtual std::vector<std::string> GetAvailableAnalyzers() = 0;

    // The entries of the settings form. They belong to the analyzer and are edited in place.
    virtual std::int32_t GetNumAnalyzerSettingInterfaces(std::uint32_t index) = 0;
    virtual AnalyzerSettingInterface* GetAnalyzerSettingInterface(std::uint32_t index, std::int32_t position) = 0;
    // Applies the edited form and, in a session, restarts the analyzer. False with the analyzer's reason if it refuses.
    virtual bool ApplyAnalyzerSettings(std::uint32_t index, std::string& error) = 0;

    // An analyzer whose channels the capture lacks is not started, and has no results.
    virtual void StartAnalyzerAt(std::uint32_t index, std::uint64_t sample) = 0;
    // From 0 to 1. Done at 1, or after 2 s without progress, unless the analyzer asks to run again, which it then does.
    virtual double GetAnalyzerProgress(std::uint32_t index, bool& done) = 0;
    virtual std::uint64_t GetAnalyzerLastProcessedSample(std::uint32_t index) = 0;
    // Why the analyzer's latest run ended early, or why its plug-in could not make it; empty unless it failed.
    virtual std::string GetAnalyzerFailure(std::uint32_t index) = 0;
    // Whether the analyzer is not run because a decode of its plug-in was left running; its failure then says so.
    virtual bool IsAnalyzerHeldBack(std::uint32_t index) = 0;

    virtual bool IsAnalyzerValid(std::uint32_t index, const std::vector<Channel>& channels) = 0;
    virtual std::uint32_t GetAnalyzerMinimumSampleRate(std::uint32_t index) = 0;
    // The highest minimum rate among the pending analyzers that are valid for the channels, and who asks for it.
    virtual std::uint32_t GetRequiredSampleRate(std::string& analyzerName, const std::vector<Channel>& channels) = 0;
    // The channels in use, each with the analyzer's label for it.
    virtual std::map<Channel, std::string> GetAnalyzerChannels(std::uint32_t index) = 0;

    // Copies an analyzer into another set and returns its index there. The last two arguments say where a pending
    // copy's channels are; a session supplies its own.
    virtual std::uint32_t MigrateAnalyzer(std::uint32_t fromSessionId, std::uint32_t toSessionId, std::uint32_t index,
                                          const std::vector<std::uint32_t>& channelIndexes, std::uint64_t deviceId) = 0;
    // Points those channels of every pending analyzer at the device.
    virtual void UpdateAnalyzerChannels(const std::vector<std::uint32_t>& channelIndexes, std::uint64_t deviceId) = 0;
    virtual void DeleteAllAnalyzers(std::uint32_t sessionId) = 0;

    virtual void SetAnalyzerDisplayBase(std::uint32_t index, DisplayBase base, bool useSystemBase) = 0;
    // The base to show the analyzer's texts in. `usesSystemBase` may be null.
    virtual DisplayBase GetAnalyzerDisplayBase(std::uint32_t index, DisplayBase systemBase, bool* usesSystemBase) = 0;

    // ---- Analyzer results of the active session; an analyzer without results answers false, 0 or nothing ----

    // Null for an analyzer that has not been started.
    virtual std::shared_ptr<AnalyzerResults> ShareAnalyzerResults(std::uint32_t index) = 0;
    virtual bool IsAnalyzerValidWithResults(std::uint32_t index) = 0;
    virtual bool DoAnalyzerBubblesAppearOnChannel(std::uint32_t index, const Channel& channel) = 0;
    virtual bool DoAnalyzerMarkersAppearOnChannel(std::uint32_t index, const Channel& channel) = 0;
    // The frames that overlap, or the markers that lie in, a range of samples, as the indexes [first, last).
    virtual bool GetAnalyzerFramesInRange(std::uint32_t index, std::int64_t startSample, std::int64_t endSample,
                                          std::uint64_t& first, std::uint64_t& last) = 0;
    virtual bool GetAnalyzerMarkersInRange(std::uint32_t index, const Channel& channel, std::int64_t startSample,
                                           std::int64_t endSample, std::uint64_t& first, std::uint64_t& last) = 0;
    virtual void GetAnalyzerMarker(std::uint32_t index, const Channel& channel, std::uint64_t marker, MarkerType& type,
                                   std::uint64_t& sample) = 0;
    virtual std::uint64_t GetNumAnalyzerMarkers(std::uint32_t index, const Channel& channel) = 0;
    // The variants of a frame's text, from short to long, and the frame's first and last sample.
    virtual std::vector<std::string> GetAnalyzerBubbleText(std::uint32_t index, std::uint64_t frame,
                                                           const Channel& channel, DisplayBase base,
                                                           std::uint64_t& startSample, std::uint64_t& endSample) = 0;

    virtual std::vector<AnalyzerExportOption> GetAnalyzerExportOptions(std::uint32_t index) = 0;
    // Starts the export on the analyzer's own thread. False when there are no results to export.
    virtual bool StartAnalyzerExport(std::uint32_t index, std::uint32_t optionId, const std::string& path,
                                     DisplayBase base) = 0;
    // These three follow the export last started under the index, in whichever session. Exactly 1 once it has ended.
    virtual double GetAnalyzerExportProgress(std::uint32_t index) = 0;
    // How it ended, and what to tell the user if it failed.
    virtual AnalyzerExportState GetAnalyzerExportState(std::uint32_t index, std::string& error) = 0;
    // Does not wait on the program's own writing, such as a flush to a slow disk: the export then ends, as cancelled,
    // once the write returns, and the progress stays below 1 until then. A plug-in that does not stop is given up on
    // after Analyzer::kStopPatienceMilliseconds, and is held back.
    virtual void CancelAnalyzerExport(std::uint32_t index) = 0;

    // ---- Protocol search of the active session ----

    // Starts the search and returns at once. Asking again is cheap, and gives the same query until the request changes
    // or an analyzer restarts. Null when none of the request's analyzers is being indexed.
    virtual std::shared_ptr<const SearchQuery> GetAnalyzerSearchResults(const SearchRequest& request) = 0;

protected:
    ~ApiInterface() = default;
};
