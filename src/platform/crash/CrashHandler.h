#pragma once

// What a failing process needs of the system. Unless it says otherwise, each function is signal-safe.

#include <string_view>

namespace Platform {

// The signal and the registers at a fault.
struct FaultContext;

// `handler` runs on the faulting thread and may make only signal-safe calls. When it returns, the process ends by the
// signal. Not signal-safe.
void InstallCrashHandler(void (*handler)(const FaultContext& fault));

// Gives the calling thread a stack on which the handler can run when its own has overflowed. Not signal-safe.
void ReserveCrashStack();

// Makes the calling thread the one that reports, and makes sure that the process ends even if that hangs. A thread that
// comes second waits here for the end. False when the reporting thread has failed again.
bool BeginFatalReport();

// Replaces the file. A failure is passed over: there is nobody left to tell.
void WriteReportFile(const char* path, std::string_view text);

// Runs no exit handlers: they would destroy what the other threads still use.
[[noreturn]] void ExitImmediately(int exitCode);

// Lets other threads run for about a millisecond.
void PauseBriefly();

} // namespace Platform
