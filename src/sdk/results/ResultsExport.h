#pragma once

#include "sdk/results/ExportOutcome.h"

#include <vorsk/AnalyzerResults.h>
#include <vorsk/DisplayBase.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

class ExportJob;
class RunStatus;

struct ExportRequest {
    const AnalyzerResults& mResults;
    std::shared_ptr<const RunStatus> mRun;
    bool mRunHadEnded; // When the export was asked for.
    std::string mPath;
    DisplayBase mBase;
    std::uint32_t mOptionId;
    std::function<void(ExportJob&)> mWriteContent;
};

// The export thread of one set of results, and how its last export went.
//
// The thread owns its request and shares the outcome, and touches nothing else of this object, so that an export that
// does not stop when asked can be left running (IsLeftBehind). The results that the request names must then outlive
// the process.
class ResultsExport {
public:
    // Does nothing once an export has been left behind: the plug-in's code would only be left running once more.
    void Start(ExportRequest request);

    // Asks the export to stop and waits for it, up to Analyzer::kStopPatienceMilliseconds. An export that has not
    // ended by then is left running on its own, fails with a reason that names the plug-in, and can never replace
    // the file that it was to write.
    void Cancel();

    bool IsLeftBehind() const { return mIsLeftBehind; }

    double GetProgress() const { return mOutcome->GetProgress(); }
    AnalyzerExportState GetState() const { return mOutcome->GetState(); }
    std::string GetError() const { return mOutcome->GetError(); }

private:
    static void Run(const ExportRequest& request, std::stop_token stop, ExportOutcome& outcome);

    const std::shared_ptr<ExportOutcome> mOutcome = std::make_shared<ExportOutcome>();
    std::string mPlugin; // Of the export that runs.
    std::atomic<bool> mIsLeftBehind = false;
    std::jthread mThread;
};
