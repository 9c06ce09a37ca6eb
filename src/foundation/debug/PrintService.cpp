// The log: formatting lines, and the "Printer" thread that writes them to standard output.

#include "foundation/NumberText.h"
#include "foundation/ThreadStart.h"
#include "foundation/Threads.h"
#include "foundation/VorskDebug.h"
#include "foundation/debug/FunctionName.h"
#include "foundation/debug/RecentLines.h"
#include "platform/Console.h"
#include "platform/crash/LocalTime.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdint>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <utility>

namespace {

class PrintService {
public:
    // Beyond this much text waiting for the console, lines are counted instead of kept: a console that nobody reads
    // must not make the process grow.
    static constexpr std::size_t kMostPendingBytes = std::size_t{1} << 20;

    // Never destroyed: threads may log while the process exits.
    static PrintService& Instance()
    {
        static PrintService& sService = *new PrintService;
        return sService;
    }

    void Add(std::string_view line)
    {
        const std::scoped_lock lock(mMutex);
        RecentLines::Instance().Add(line);
        // Once one is dropped, so are the rest until the output has taken what waits, so that one gap has one count.
        if (mDropped > 0 || mPending.size() + line.size() + 1 > kMostPendingBytes)
            ++mDropped;
        else
            mPending.append(line).push_back('\n');
        if (mWritesItself)
            WriteWhatTheOutputTakes();
        else
            mWake.notify_one();
    }

    // Without a thread of its own the log is written by whoever adds a line. Not under mMutex: a refused start logs
    // why.
    void Start()
    {
        const std::scoped_lock startLock(mStartMutex);
        if (IsStarted() || mWritesItself)
            return;
        try {
            std::thread thread = StartThread<std::thread>("Printer", [this] { PrintThread(); });
            const std::scoped_lock lock(mMutex);
            mThread = std::move(thread);
        } catch (const ThreadStartError&) {
            mWritesItself = true;
            VORSK_LOG("The log is written without a thread of its own.");
        }
    }

    bool IsStarted()
    {
        const std::scoped_lock lock(mMutex);
        return mThread.joinable() || mStopped;
    }

    // Writes what waits, for as long as the console takes it within a bound, so that the lines logged just before an
    // exit (often its reason) are not lost. Later lines are written by whoever adds them.
    void Stop()
    {
        std::unique_lock lock(mMutex);
        mStopDeadline = std::chrono::steady_clock::now() + kPatienceAtStop;
        mStopped = true;
        mWake.notify_all();
        std::thread thread = std::move(mThread);
        lock.unlock();
        if (thread.joinable())
            thread.join();
        lock.lock();
        mWritesItself = true;
        WriteWhatTheOutputTakes();
    }

private:
    static constexpr std::chrono::milliseconds kPatienceAtStop{1000};

    void PrintThread()
    {
        SetThreadName("Printer");
        while (!mStopped)
            WriteOut(WaitForLines());
        std::unique_lock lock(mMutex);
        const std::string last = TakePending();
        lock.unlock();
        WriteOut(last);
    }

    std::string WaitForLines()
    {
        std::unique_lock lock(mMutex);
        mWake.wait(lock, [this] { return mStopped || !mPending.empty() || mDropped > 0; });
        return TakePending();
    }

    // Under mMutex. The dropped lines were all logged after those that wait, so their count follows them.
    std::string TakePending()
    {
        std::string text = std::exchange(mPending, {});
        if (mDropped > 0) {
            const std::string message = "Standard output took no more: " + std::to_string(std::exchange(mDropped, 0)) +
                                        " log lines were dropped here";
            text.append(VorskDebug::FormatLine(message, __FILE_NAME__, "PrintService::TakePending",
                                               std::to_string(__LINE__)))
                .push_back('\n');
        }
        return text;
    }

    // Holds no lock and keeps looking at the stop flag, so a blocked console holds up neither a caller nor the exit
    // for longer than the patience at stop.
    void WriteOut(std::string_view text)
    {
        constexpr std::chrono::milliseconds kPatience(100);
        while (!text.empty() && !(mStopped && std::chrono::steady_clock::now() >= mStopDeadline))
            text.remove_prefix(Platform::WriteToConsole(Platform::ConsoleStream::Output, text, kPatience));
    }

    // Under mMutex, for the caller that has no printer: it never waits for the console, and what the console does not
    // take now waits for the next line.
    void WriteWhatTheOutputTakes()
    {
        constexpr std::chrono::milliseconds kNoPatience(0);
        for (bool more = true; more;) {
            mPending.erase(0, Platform::WriteToConsole(Platform::ConsoleStream::Output, mPending, kNoPatience));
            more = mPending.empty() && mDropped > 0;
            if (more)
                mPending = TakePending();
        }
    }

    std::mutex mStartMutex;
    std::atomic<bool> mWritesItself = false;
    std::mutex mMutex;
    std::condition_variable mWake;
    std::string mPending;
    std::uint64_t mDropped = 0;
    std::thread mThread;
    std::atomic<bool> mStopped = false;
    // Set before mStopped, and read only once it is seen.
    std::chrono::steady_clock::time_point mStopDeadline;
};

} // namespace

void VorskDebug::Print(const char* file, std::uint32_t line, const char* function, const char* format, ...) noexcept
{
    try {
        std::va_list arguments;
        va_start(arguments, format);
        const std::string message = FormatTextV(format, arguments);
        va_end(arguments);
        AddMessage(FormatLine(std::string_view(message).substr(0, kMaxMessageLength), file, ShortFunctionName(function),
                              std::to_string(line)));
    } catch (const std::bad_alloc&) {
        // A line that cannot get memory is lost, rather than the program: memory runs short only under load.
    } catch (...) {
        VORSK_FATAL("");
    }
}

std::string VorskDebug::FormatLine(std::string_view message, std::string_view file, std::string_view function,
                                   std::string_view line)
{
    return std::string(message)
        .append("  [ ")
        .append(file)
        .append("; ")
        .append(function)
        .append("; ")
        .append(line)
        .append(" ]");
}

void VorskDebug::AddMessage(std::string text)
{
    // Keeps the names of reports right when the clocks change during a long run.
    Platform::RememberTimeZone();
    PrintService::Instance().Add(text);
}

void VorskDebug::StartPrintService()
{
    Platform::IgnoreWriteSignals();
    PrintService::Instance().Start();
}

void VorskDebug::StopPrintService()
{
    PrintService::Instance().Stop();
}
