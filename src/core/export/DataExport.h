#pragma once

#include "core/export/SliceRing.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>

class ServerSession;
class Session;
struct DataExportSettings;
struct ExportSource;

// Writes the samples of a capture to the file that the settings name, on a thread of its own. The job copies what it
// needs and keeps the samples alive, so the session may go while it runs.
//
// The settings' two sample numbers give the range; they are ordered and moved into the data. An export with no channel
// or no samples fails before the file is touched. After a cancel or a failed write an earlier file stays as it was.
class DataExport {
public:
    enum class State { Running, Succeeded, Failed, Cancelled };

    // Starts the job.
    DataExport(const DataExportSettings& settings, const Session& session, const ServerSession& capture,
               const SliceFillPlan& fillPlan = {});
    // Cancels it and waits for it.
    ~DataExport();

    // From 0 to 1; exactly 1 once the job has ended, however it ended.
    double GetProgress() const { return mState == State::Running ? mProgress.load() : 1.0; }
    State GetState() const { return mState; }
    // What to tell the user. Only for a job that has failed.
    const std::string& GetError() const { return mError; }

    // Returns at once; the job stops within one block of output.
    void Cancel() { mThread.request_stop(); }
    State Wait();

private:
    void ExportDataThread(std::stop_token stop, const DataExportSettings& settings);
    void Fail(std::string error);

    // Released here and not by the thread, since it may be the last hold on the session.
    std::unique_ptr<const ExportSource> mSource;
    SliceFillPlan mFillPlan;
    std::atomic<double> mProgress = 0.0;
    std::atomic<State> mState = State::Running;
    // Written before mState says Failed.
    std::string mError;
    std::jthread mThread;
};
