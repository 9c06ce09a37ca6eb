#pragma once

#include "sdk/results/ExportOutcome.h"

#include <vorsk/AnalyzerResults.h>
#include <vorsk/DisplayBase.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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
// the process, as they must while any export is still running after a cancel (IsRunning).
class ResultsExport {
public:
    // Does nothing once an export has been left behind: the plug-in's code would only be left running once more.
    void Start(ExportRequest request);

    // Asks the export to stop and waits for it, up to Analyzer::kStopPatienceMilliseconds. An export that has not
    // ended by then, in its plug-in's code, is left running on its own, fails with a reason that names the plug-in,
    // and can never replace the file that it was to write.
    //
    // Time inside the program's own writing (ExportOutcome::IsInOwnWrite) is not the plug-in's: an export found there
    // is never left behind for it, and ends as cancelled once that write returns. WriteWait::UpToPatience waits for
    // such a write as for the plug-in, and then returns with the export still running; WriteWait::None returns as soon
    // as one is seen, for a window that must not wait on a disk. The plug-in's patience starts again when the write
    // returns, so call Cancel again while IsStopping to give up on a plug-in that does not stop after it.
    using WriteWait = AnalyzerResults::ExportWriteWait;
    void Cancel(WriteWait writeWait = WriteWait::UpToPatience);

    bool IsLeftBehind() const { return mIsLeftBehind; }
    // Asked to stop, and not yet ended nor left behind.
    bool IsStopping() const;
    // An export thread may still run: one that has not ended yet, or one that was left behind.
    bool IsRunning() const;

    double GetProgress() const { return mOutcome->GetProgress(); }
    AnalyzerExportState GetState() const { return mOutcome->GetState(); }
    std::string GetError() const { return mOutcome->GetError(); }

private:
    static void Run(const ExportRequest& request, std::stop_token stop, ExportOutcome& outcome);
    void GiveUp();
    void Join();

    std::shared_ptr<ExportOutcome> mOutcome = std::make_shared<ExportOutcome>();
    std::string mPlugin; // Of the export that runs.
    std::optional<std::chrono::steady_clock::time_point> mStopAskedAt;
    std::atomic<bool> mIsLeftBehind = false;
    std::jthread mThread;
    // The outcomes of earlier exports whose threads were still in their writing when a new one started, and were let
    // run to their end on their own.
    std::vector<std::shared_ptr<const ExportOutcome>> mStillWriting;
};
