#pragma once

#include <vorsk/AnalyzerResults.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

// How the last export of one set of results went. The export thread shares it with the results, so that a thread that
// was given up on, and may outlive them, still writes only here.
class ExportOutcome {
public:
    // The progress to 0 and the state to Running, for a new export.
    void Begin();

    // Ends the export, unless it was given up on. The progress goes to exactly 1.0 last, since whoever sees that asks
    // for the outcome next.
    void End(AnalyzerExportState state, std::string error);

    // Ends the export as failed, with `reason`, and refuses every later End. False, changing nothing, when the export
    // had already ended.
    bool GiveUp(std::string reason);

    // True once the export has ended, however it ended.
    bool WaitForEndUntil(std::chrono::steady_clock::time_point deadline) const;

    // Never lowers the progress, so that an ended export stays at 1.0 whatever a thread that was given up on does.
    void RaiseProgress(double share);
    double GetProgress() const { return mProgress; }

    AnalyzerExportState GetState() const;
    std::string GetError() const;

private:
    void EndLocked(AnalyzerExportState state, std::string error);

    std::atomic<double> mProgress = 0;
    mutable std::mutex mMutex;
    mutable std::condition_variable mEnded;
    AnalyzerExportState mState = AnalyzerExportState::NotStarted;
    std::string mError;
    bool mHasEnded = false;
    bool mWasGivenUp = false;
};
