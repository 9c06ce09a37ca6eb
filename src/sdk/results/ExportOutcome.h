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
    bool HasEnded() const;

    // The export thread is inside the program's own writing, such as a write to a stream that takes nothing or the
    // flush of the file to the disk, and not in its plug-in's code: a wait there is not the plug-in's to answer for.
    // Set and cleared by the export thread alone, around each such call.
    void BeginOwnWrite() { mIsInOwnWrite.store(true, std::memory_order_release); }
    // `isStopping`: a stop has been asked for, so the plug-in's time to answer it runs from now (LeftOwnWriteAt).
    void EndOwnWrite(bool isStopping);
    bool IsInOwnWrite() const { return mIsInOwnWrite.load(std::memory_order_acquire); }
    // When the thread last came back from the program's own writing while stopping; the clock's epoch if never.
    std::chrono::steady_clock::time_point LeftOwnWriteAt() const;

private:
    void EndLocked(AnalyzerExportState state, std::string error);

    std::atomic<double> mProgress = 0;
    mutable std::mutex mMutex;
    mutable std::condition_variable mEnded;
    AnalyzerExportState mState = AnalyzerExportState::NotStarted;
    std::string mError;
    bool mHasEnded = false;
    bool mWasGivenUp = false;
    std::atomic<bool> mIsInOwnWrite = false;
    std::atomic<std::chrono::steady_clock::rep> mLeftOwnWriteAt = 0;
};
