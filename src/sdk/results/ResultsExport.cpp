#include "sdk/results/ResultsExport.h"

#include "foundation/ThreadStart.h"
#include "foundation/Threads.h"
#include "foundation/VorskDebug.h"
#include "sdk/PluginGuard.h"
#include "sdk/results/FileExportJob.h"
#include "sdk/run/RunStatus.h"

#include <vorsk/Analyzer.h>

#include <algorithm>
#include <chrono>
#include <utility>

void ResultsExport::Start(ExportRequest request)
{
    Cancel();
    if (mIsLeftBehind)
        return;
    if (mThread.joinable()) {
        // Still in the program's own writing: it ends on its own, as cancelled, and writes only to its own outcome.
        mStillWriting.push_back(std::exchange(mOutcome, std::make_shared<ExportOutcome>()));
        mThread.detach();
        mStopAskedAt.reset();
    }
    std::erase_if(mStillWriting, [](const auto& outcome) { return outcome->HasEnded(); });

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
//
// Once stopped, every call of the job unwinds before it writes anything, so the program's own writing can only be the
// one that was under way at the stop, and the closing of the file as the job ends; the plug-in's patience runs from the
// end of the first.
void ResultsExport::Cancel(WriteWait writeWait)
{
    using Clock = std::chrono::steady_clock;
    // How often the wait looks whether the thread went into the program's writing or came back from it.
    constexpr auto kLookAgain = std::chrono::milliseconds(20);
    const auto patience = std::chrono::milliseconds(Analyzer::kStopPatienceMilliseconds);
    if (!mThread.joinable())
        return;
    if (!mStopAskedAt) {
        mThread.request_stop();
        mStopAskedAt = Clock::now();
    }
    for (;;) {
        const Clock::time_point now = Clock::now();
        Clock::time_point deadline;
        if (mOutcome->IsInOwnWrite()) {
            deadline = *mStopAskedAt + patience;
            if (writeWait == WriteWait::None || now >= deadline)
                return;
        } else {
            deadline = std::max(*mStopAskedAt, mOutcome->LeftOwnWriteAt()) + patience;
            if (now >= deadline)
                return GiveUp();
        }
        if (mOutcome->WaitForEndUntil(std::min(deadline, now + kLookAgain)))
            return Join();
    }
}

bool ResultsExport::IsStopping() const
{
    return mStopAskedAt && mThread.joinable() && !mOutcome->HasEnded();
}

bool ResultsExport::IsRunning() const
{
    return mIsLeftBehind || (mThread.joinable() && !mOutcome->HasEnded()) ||
           std::ranges::any_of(mStillWriting, [](const auto& outcome) { return !outcome->HasEnded(); });
}

void ResultsExport::GiveUp()
{
    std::string reason = mPlugin + " did not stop when asked. It is left running until Vorsk ends.";
    if (!mOutcome->GiveUp(std::move(reason)))
        return Join();

    mThread.detach();
    mIsLeftBehind = true;
    VORSK_LOG("Analyzer failure in %s: its export did not stop when asked, and is left running until the program ends",
              mPlugin.c_str());
}

void ResultsExport::Join()
{
    mThread.join();
    mStopAskedAt.reset();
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
