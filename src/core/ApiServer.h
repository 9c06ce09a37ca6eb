#pragma once

#include "acquisition/capture/Capture.h"
#include "core/ApiInterface.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AnalyzerResults;
class DataFacade;
class DeviceCollection;
class SearchDB;
class ServerSession;

// The implementation of ApiInterface, where the contracts are. It owns the sessions and the pending analyzers; its
// operations are defined by topic in the ApiServer*.cpp files of the sub-folders.
class ApiServer : public ApiInterface {
public:
    explicit ApiServer(std::shared_ptr<DataFacade> dataFacade);
    // Ends a running capture, and the threads of all sessions.
    virtual ~ApiServer();

    ApiServer(const ApiServer&) = delete;
    ApiServer& operator=(const ApiServer&) = delete;

    // The session must exist. A job on another thread takes this pointer on the GUI thread and keeps it: the samples
    // then stay readable even if the session is deleted meanwhile.
    std::shared_ptr<ServerSession> GetSessionById(std::uint32_t sessionId) const;
    std::shared_ptr<ServerSession> ActiveSession() const;
    std::shared_ptr<DeviceCollection> GetDeviceCollection() const;

    // Gives a session that was made elsewhere, from a file for instance, the next id and makes it the active one.
    // From then on its analyzers are indexed for the protocol search.
    std::uint32_t AddSession(std::shared_ptr<ServerSession> session);

    // Samples of the active capture
    std::uint64_t GetStartingSample() override;
    std::uint64_t GetTriggerSample() override;
    std::uint64_t GetDataSourceNewestSample() override;
    std::uint32_t GetSampleRate() override;
    std::uint64_t GetEndingSample() override;
    std::uint64_t GetDataSourceSamplesCollected() override;
    void FindNextLeftBitEdge(std::uint64_t sample, const Channel& channel, std::uint64_t& edge, bool& found,
                             std::uint32_t& bitState) override;
    void FindNextRightBitEdge(std::uint64_t sample, const Channel& channel, std::uint64_t& edge, bool& found) override;
    bool GetNextTriggerEvent(std::uint64_t sample, std::uint64_t& event,
                             std::optional<std::uint64_t>* resumeFrom = nullptr) override;
    bool GetPreviousTriggerEvent(std::uint64_t sample, std::uint64_t& event,
                                 std::optional<std::uint64_t>* resumeFrom = nullptr) override;
    std::uint64_t GetBitStatesAtSample(std::uint64_t sample, bool& valid) override;
    void GetGraphDisplay(std::uint32_t width, Brelix::FixedPoint pan, Brelix::FixedPoint zoom, const Channel& channel,
                         std::vector<GraphRun>& lowRuns, std::vector<GraphRun>& highRuns,
                         std::vector<std::int32_t>& transitionColumns, std::uint32_t& lowCount,
                         std::uint32_t& highCount, std::uint32_t& transitionCount) override;
    RangeMeter* GetRangeMeter(const Channel& channel) override;
    void GetSnapSample(std::uint64_t sample, const Channel& channel) override;

    // Capturing
    std::uint32_t CreateNewCaptureSession(const CaptureSettings& settings,
                                          std::shared_ptr<TriggerSettings> triggerSettings) override;
    void CancelCapture() override;
    void StopCapture() override;
    void SkipTrigger() override;
    void CreateTrigger(std::shared_ptr<TriggerSettings> triggerSettings) override;
    CaptureProgress GetCaptureProgress() override;

    // Sessions
    std::uint32_t GetActiveSessionId() override;
    void SetActiveSession(std::uint32_t sessionId) override;
    void DeleteSession(std::uint32_t sessionId) override;

    // Session files
    std::unique_ptr<SessionFileSave> StartSaveFile(const std::string& path, const ApiClientSettings& client) override;
    void SaveFile(const std::string& path, const ApiClientSettings& client) override;
    std::uint32_t LoadFile(const std::string& path, FlatCaptureSettings& captureSettings,
                           ApiClientSettings& client) override;

    // Analyzers in storable form
    void SaveAnalyzers(std::vector<std::string>& names, std::vector<std::string>& settingsTexts,
                       std::vector<bool>& useSystemDisplayBase, std::vector<DisplayBase>& displayBases,
                       bool pending) override;
    void LoadAnalyzers(const std::vector<std::string>& names, const std::vector<std::string>& settingsTexts,
                       const std::vector<bool>& useSystemDisplayBase,
                       const std::vector<DisplayBase>& displayBases) override;

    // Analyzer sets and runs
    std::uint32_t AddAnalyzer(const std::string& pluginName) override;
    void RemoveAnalyzer(std::uint32_t index) override;
    std::map<std::uint32_t, std::string> GetSessionAnalyzers(std::uint32_t sessionId) override;
    std::map<std::uint32_t, std::string> GetAnalyzers() override;
    std::vector<std::string> GetAvailableAnalyzers() override;
    std::int32_t GetNumAnalyzerSettingInterfaces(std::uint32_t index) override;
    AnalyzerSettingInterface* GetAnalyzerSettingInterface(std::uint32_t index, std::int32_t position) override;
    bool ApplyAnalyzerSettings(std::uint32_t index, std::string& error) override;
    void StartAnalyzerAt(std::uint32_t index, std::uint64_t sample) override;
    double GetAnalyzerProgress(std::uint32_t index, bool& done) override;
    std::uint64_t GetAnalyzerLastProcessedSample(std::uint32_t index) override;
    std::string GetAnalyzerFailure(std::uint32_t index) override;
    bool IsAnalyzerHeldBack(std::uint32_t index) override;
    bool IsAnalyzerValid(std::uint32_t index, const std::vector<Channel>& channels) override;
    std::uint32_t GetAnalyzerMinimumSampleRate(std::uint32_t index) override;
    std::uint32_t GetRequiredSampleRate(std::string& analyzerName, const std::vector<Channel>& channels) override;
    std::map<Channel, std::string> GetAnalyzerChannels(std::uint32_t index) override;
    std::uint32_t MigrateAnalyzer(std::uint32_t fromSessionId, std::uint32_t toSessionId, std::uint32_t index,
                                  const std::vector<std::uint32_t>& channelIndexes, std::uint64_t deviceId) override;
    void UpdateAnalyzerChannels(const std::vector<std::uint32_t>& channelIndexes, std::uint64_t deviceId) override;
    void DeleteAllAnalyzers(std::uint32_t sessionId) override;
    void SetAnalyzerDisplayBase(std::uint32_t index, DisplayBase base, bool useSystemBase) override;
    DisplayBase GetAnalyzerDisplayBase(std::uint32_t index, DisplayBase systemBase, bool* usesSystemBase) override;

    // Analyzer results of the active session
    std::shared_ptr<AnalyzerResults> ShareAnalyzerResults(std::uint32_t index) override;
    bool IsAnalyzerValidWithResults(std::uint32_t index) override;
    bool DoAnalyzerBubblesAppearOnChannel(std::uint32_t index, const Channel& channel) override;
    bool DoAnalyzerMarkersAppearOnChannel(std::uint32_t index, const Channel& channel) override;
    bool GetAnalyzerFramesInRange(std::uint32_t index, std::int64_t startSample, std::int64_t endSample,
                                  std::uint64_t& first, std::uint64_t& last) override;
    bool GetAnalyzerMarkersInRange(std::uint32_t index, const Channel& channel, std::int64_t startSample,
                                   std::int64_t endSample, std::uint64_t& first, std::uint64_t& last) override;
    void GetAnalyzerMarker(std::uint32_t index, const Channel& channel, std::uint64_t marker, MarkerType& type,
                           std::uint64_t& sample) override;
    std::uint64_t GetNumAnalyzerMarkers(std::uint32_t index, const Channel& channel) override;
    std::vector<std::string> GetAnalyzerBubbleText(std::uint32_t index, std::uint64_t frame, const Channel& channel,
                                                   DisplayBase base, std::uint64_t& startSample,
                                                   std::uint64_t& endSample) override;
    std::vector<AnalyzerExportOption> GetAnalyzerExportOptions(std::uint32_t index) override;
    bool StartAnalyzerExport(std::uint32_t index, std::uint32_t optionId, const std::string& path,
                             DisplayBase base) override;
    double GetAnalyzerExportProgress(std::uint32_t index) override;
    AnalyzerExportState GetAnalyzerExportState(std::uint32_t index, std::string& error) override;
    void CancelAnalyzerExport(std::uint32_t index) override;

    // Protocol search of the active session
    std::shared_ptr<const SearchQuery> GetAnalyzerSearchResults(const SearchRequest& request) override;

private:
    std::shared_ptr<ServerSession> FindSession(std::uint32_t sessionId) const;
    void CloseSession(ServerSession& session);
    // Stops the device when it has delivered enough, and ends the capture when that is encoded or has failed.
    void AdvanceCapture(ServerSession& session);
    // Stops the device and every thread of the capture.
    void AbortCapture(ServerSession& session);

    const AnalyzerMap& AnalyzersOf(std::uint32_t sessionId) const;
    const AnalyzerMap& ActiveAnalyzers() const { return AnalyzersOf(mActiveSessionId); }
    Analyzer& ActiveAnalyzer(std::uint32_t index) const;
    std::uint32_t InsertAnalyzer(std::uint32_t sessionId, std::shared_ptr<Analyzer> analyzer);

    std::shared_ptr<DataFacade> mDataFacade;
    std::shared_ptr<SearchDB> mSearchDB;
    std::vector<std::shared_ptr<ServerSession>> mSessions;
    std::uint32_t mActiveSessionId = 0;
    std::uint32_t mNextSessionId = 1;
    std::uint32_t mLatestCaptureId = 0;
    AnalyzerMap mPendingAnalyzers;
    // By analyzer index. A change of devices can switch the active session while an export is being watched.
    std::map<std::uint32_t, std::weak_ptr<AnalyzerResults>> mExportedResults;
};
