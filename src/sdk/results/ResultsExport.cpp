#include "sdk/results/ResultsExport.h"

#include "foundation/ThreadStart.h"
#include "foundation/Threads.h"
#include "foundation/VorskDebug.h"
#include "sdk/PluginGuard.h"
#include "sdk/results/FileExportJob.h"
#include "sdk/run/RunStatus.h"

#include <vorsk/Analyzer.h>

#include <chrono>

void ResultsExport::Start(ExportRequest request)
{
    Cancel();
    if (mIsLeftBehind)
        return;
    mOutcome->Begin();
    mPlugin = request.mRun->GetPlugin();
    try {
        mThread = StartThread("AnalyzerExport", [outcome = mOutcome, request = std::move(request)](
                                                    std::stop_token stop) { Run(request, stop, *outcome); });
    } catch (const ThreadStartError& error) {
        mOutcome->End(AnalyzerExportState::Failed, error.what());
    }
}

// An export that keeps running is given up on rather than waited for, because the dialog, the restart, the closed
// capture or the program that cancels it would wait as long. The stop is asked for before the wait, and the job looks
// at it before its file takes the place of the earlier one, so an export that was given up on never replaces that file.
void ResultsExport::Cancel()
{
    if (!mThread.joinable())
        return;
    mThread.request_stop();
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(Analyzer::kStopPatienceMilliseconds);
    std::string reason = mPlugin + " did not stop when asked. It is left running until Vorsk ends.";
    if (mOutcome->WaitForEndUntil(deadline) || !mOutcome->GiveUp(std::move(reason))) {
        mThread.join();
        return;
    }

    mThread.detach();
    mIsLeftBehind = true;
    VORSK_LOG("Analyzer failure in %s: its export did not stop when asked, and is left running until the program ends",
              mPlugin.c_str());
}

void ResultsExport::Run(const ExportRequest& request, std::stop_token stop, ExportOutcome& outcome)
{
    SetThreadName("AnalyzerExport");
    bool isWritten = false;
    const std::string error = GuardPluginCall([&] { return request.mRun->GetPlugin(); },
                                              [&] {
                                                  FileExportJob job(request, stop, outcome);
                                                  request.mWriteContent(job);
                                                  job.Commit();
                                                  isWritten = true;
                                              });

    if (isWritten)
        outcome.End(AnalyzerExportState::Succeeded, {});
    else
        outcome.End(error.empty() ? AnalyzerExportState::Cancelled : AnalyzerExportState::Failed, error);
}
