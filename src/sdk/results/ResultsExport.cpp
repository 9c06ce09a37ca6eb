#include "sdk/results/ResultsExport.h"

#include "foundation/ThreadStart.h"
#include "foundation/Threads.h"
#include "sdk/PluginGuard.h"
#include "sdk/results/FileExportJob.h"
#include "sdk/run/RunStatus.h"

void ResultsExport::Start(ExportRequest request)
{
    Cancel();
    mProgress = 0;
    SetOutcome(AnalyzerExportState::Running, {});
    try {
        mThread = StartThread("AnalyzerExport",
                              [this, request = std::move(request)](std::stop_token stop) { Run(request, stop); });
    } catch (const ThreadStartError& error) {
        SetOutcome(AnalyzerExportState::Failed, error.what());
        mProgress = 1.0;
    }
}

void ResultsExport::Cancel()
{
    mThread = {};
}

void ResultsExport::Run(const ExportRequest& request, std::stop_token stop)
{
    SetThreadName("AnalyzerExport");
    bool isWritten = false;
    const std::string error = GuardPluginCall([&] { return request.mRun.GetPlugin(); },
                                              [&] {
                                                  FileExportJob job(request, stop, mProgress);
                                                  request.mWriteContent(job);
                                                  job.Commit();
                                                  isWritten = true;
                                              });

    if (isWritten)
        SetOutcome(AnalyzerExportState::Succeeded, {});
    else
        SetOutcome(error.empty() ? AnalyzerExportState::Cancelled : AnalyzerExportState::Failed, error);
    // Last: whoever sees the end asks for the outcome next.
    mProgress = 1.0;
}

void ResultsExport::SetOutcome(AnalyzerExportState state, std::string error)
{
    const std::lock_guard lock(mErrorMutex);
    mError = std::move(error);
    mState = state;
}

std::string ResultsExport::GetError() const
{
    const std::lock_guard lock(mErrorMutex);
    return mError;
}
