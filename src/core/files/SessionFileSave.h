#pragma once

#include "core/files/SessionFileContent.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

// Writes a session file on a thread of its own, so that neither a slow disk nor a stream that takes nothing holds up
// whoever asked for it. The job holds the content, which shares the samples with their store, so the session may go
// while it runs. After a cancel or a failure an earlier file of that name stays as it was.
class SessionFileSave {
public:
    enum class State { Running, Succeeded, Failed, Cancelled };

    // Starts the job. A thread that the system refuses fails it at once.
    SessionFileSave(std::string path, SessionFileContent content);
    // Cancels it and waits for it.
    ~SessionFileSave();
    SessionFileSave(const SessionFileSave&) = delete;
    SessionFileSave& operator=(const SessionFileSave&) = delete;

    // From 0 to 1, by the bytes written; exactly 1 once the job has ended, however it ended.
    double GetProgress() const;
    State GetState() const { return mState; }
    const std::string& GetPath() const { return mPath; }
    // The system's reason, fit to show to the user. Only for a job that has failed.
    const std::string& GetError() const { return mError; }

    // Returns at once. A write to a stream that takes nothing stops too, and one that was putting the file in place
    // may still complete.
    void Cancel() { mThread.request_stop(); }
    State Wait();

private:
    void SaveThread(std::stop_token stop, SessionFileContent content);
    void Fail(std::string error);

    const std::string mPath;
    // Close to the size of the file: its samples, which are nearly all of it.
    const std::uint64_t mExpectedBytes;
    std::atomic<std::uint64_t> mWrittenBytes = 0;
    std::atomic<State> mState = State::Running;
    // Written before mState says Failed.
    std::string mError;
    std::jthread mThread;
};
