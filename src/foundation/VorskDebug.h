#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class Version;

// The log, and the reports that are written when the process has to end. Callable from any thread.
namespace VorskDebug {

// A longer message is cut.
inline constexpr std::size_t kMaxMessageLength = 1023;

// Queues one log line; never waits for the console. `function` is a plain name or a compiler's full signature.
[[gnu::format(printf, 4, 5)]] void Print(const char* file, std::uint32_t line, const char* function, const char* format,
                                         ...) noexcept;
std::string FormatLine(std::string_view message, std::string_view file, std::string_view function,
                       std::string_view line);
void AddMessage(std::string text);

// Lines wait in memory until the service starts. It runs once: lines still waiting when it stops are not written. While
// the console takes nothing, at most about 1 MiB waits; later lines are counted, and the count is written where they
// are missing. The reports' recent lines keep them all.
void StartPrintService();
void StopPrintService();

// The fatal-error routine, for broken invariants only: writes a report and a dump, then ends the process with exit
// code 1 without running exit handlers.
[[noreturn, gnu::cold, gnu::format(printf, 4, 5)]] void Assert(const char* file, std::uint32_t line,
                                                               const char* function, const char* format, ...) noexcept;

// From now on a fatal signal leaves a crash report and a dump.
void InstallCrashFilter();

// Where reports and dumps go; the current folder until this is called.
void SetReportPath(const std::string& folder);

std::string GetSystemDescription();
std::string GetVersionString();
Version GetCurrentVersion();

} // namespace VorskDebug

// The leading "%s" makes the compiler insist on a literal format while allowing an empty one.
#define VORSK_HERE(format, ...) __FILE_NAME__, __LINE__, __PRETTY_FUNCTION__, "%s" format, "" __VA_OPT__(, ) __VA_ARGS__

#define VORSK_LOG(...) ::VorskDebug::Print(VORSK_HERE(__VA_ARGS__))
#define VORSK_FATAL(...) ::VorskDebug::Assert(VORSK_HERE(__VA_ARGS__))
#define VORSK_CHECK(condition, ...)                                                                                    \
    (__builtin_expect(static_cast<bool>(condition), 1) ? void() : VORSK_FATAL(__VA_ARGS__))
