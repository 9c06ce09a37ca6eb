#include "platform/crash/CrashHandler.h"

#include "platform/Console.h"
#include "platform/WriteAll.h"
#include "platform/crash/FaultContext.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <memory>
#include <new>

namespace Platform {
namespace {

constexpr unsigned kReportSeconds = 20;
constexpr std::size_t kCrashStackSize = 128 * 1024;

std::atomic<void (*)(const FaultContext&)> gHandler;
std::atomic<pid_t> gReportingThread;

class CrashStack {
public:
    CrashStack()
    {
        // A sanitizer or a library may have set one already.
        stack_t stack{};
        if (sigaltstack(nullptr, &stack) != 0 || !(stack.ss_flags & SS_DISABLE))
            return;
        // Without one, a thread still runs, and only an overflow of its stack goes unreported: a thread that is
        // started when memory runs short must not end the program for it.
        mMemory.reset(new (std::nothrow) char[kCrashStackSize]);
        if (!mMemory)
            return;
        stack = {mMemory.get(), 0, kCrashStackSize};
        sigaltstack(&stack, nullptr);
    }

    ~CrashStack()
    {
        const stack_t none{nullptr, SS_DISABLE, 0};
        if (mMemory)
            sigaltstack(&none, nullptr);
    }

private:
    std::unique_ptr<char[]> mMemory;
};

void Unblock(int signalNumber)
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signalNumber);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

void OnFatalSignal(int signalNumber, siginfo_t* signal, void* registers)
{
    gHandler.load()(FaultContext{*signal, *static_cast<const ucontext_t*>(registers)});

    // Ending by the signal tells the parent what happened, and gives a core file where those are on.
    std::signal(signalNumber, SIG_DFL);
    Unblock(signalNumber);
    raise(signalNumber);
    ExitImmediately(1);
}

} // namespace

void InstallCrashHandler(void (*handler)(const FaultContext& fault))
{
    gHandler = handler;
    ReserveCrashStack();

    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    for (const FatalSignal& signal : kFatalSignals)
        sigaction(signal.mNumber, &action, nullptr);
}

void ReserveCrashStack()
{
    thread_local const CrashStack tStack;
}

bool BeginFatalReport()
{
    pid_t reporter = 0;
    if (gReportingThread.compare_exchange_strong(reporter, gettid())) {
        IgnoreWriteSignals();
        std::signal(SIGALRM, [](int) { ExitImmediately(1); });
        Unblock(SIGALRM);
        alarm(kReportSeconds);
        return true;
    }
    while (reporter != gettid())
        pause();
    return false;
}

void WriteReportFile(const char* path, std::string_view text)
{
    const int file = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (file >= 0) {
        WriteAll(file, text);
        close(file);
    }
}

void ExitImmediately(int exitCode)
{
    _exit(exitCode);
}

void PauseBriefly()
{
    poll(nullptr, 0, 1);
}

} // namespace Platform
