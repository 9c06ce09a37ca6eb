#pragma once

#include <vorsk/AnalyzerResults.h>
#include <vorsk/DisplayBase.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class ExportJob;
class RunStatus;

struct ExportRequest {
    const AnalyzerResults& mResults;
    const RunStatus& mRun;
    bool mRunHadEnded; // When the export was asked for.
    std::string mPath;
    DisplayBase mBase;
    std::uint32_t mOptionId;
    std::function<void(ExportJob&)> mWriteContent;
};

// The export thread of one set of results, and how its last export went.
class ResultsExport {
public:
    void Start(ExportRequest request);
    void Cancel();

    double GetProgress() const { return mProgress; }
    AnalyzerExportState GetState() const { return mState; }
    std::string GetError() const;

private:
    void Run(const ExportRequest& request, std::stop_token stop);
    void SetOutcome(AnalyzerExportState state, std::string error);

    std::atomic<double> mProgress = 0;
    std::atomic<AnalyzerExportState> mState = AnalyzerExportState::NotStarted;
    mutable std::mutex mErrorMutex;
    std::string mError;
    std::jthread mThread; // Last, so that it is joined before the members that it writes are destroyed.
};
