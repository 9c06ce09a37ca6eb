// The reports of a failed check and of a crash. The heap may be corrupt and any lock may be held by then, so everything
// they need is prepared in static storage beforehand.

#include "foundation/Version.h"
#include "foundation/VorskDebug.h"
#include "foundation/debug/FunctionName.h"
#include "foundation/debug/RecentLines.h"
#include "platform/Console.h"
#include "platform/SystemInfo.h"
#include "platform/crash/CrashDump.h"
#include "platform/crash/CrashHandler.h"
#include "platform/crash/FixedText.h"
#include "platform/crash/LocalTime.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>

namespace {

constexpr std::string_view kVersion = "1.0.0";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kMaxPathLength = 4096;

using Path = FixedText<kMaxPathLength>;

constinit Path gReportFolder;
// Only the thread that BeginFatalReport has chosen touches this.
constinit FixedText<(RecentLines::kCount + 4) * (RecentLines::kMaxLength + 4)> gReport;

const FixedText<1023> gSystemDescription = [] {
    Platform::RememberTimeZone();
    return FixedText<1023>() << Platform::GetSystemDescription();
}();

void AppendSystem()
{
    gReport << "System: " << gSystemDescription.View() << kLineEnd << "64-Bit Operating System" << kLineEnd;
}

void AppendRecentLines(std::string_view separator)
{
    gReport << "Most recent messages: " << kLineEnd << kLineEnd;
    RecentLines::Instance().Take([separator](std::string_view line) { gReport << line << separator; });
}

// The report folder and "MM_DD_YYYY__HH_MM_SS".
Path PathWithoutSuffix()
{
    const std::chrono::local_seconds now = Platform::GetLocalTime();
    const auto midnight = std::chrono::floor<std::chrono::days>(now);
    const std::chrono::year_month_day date(midnight);
    const std::chrono::hh_mm_ss time(now - midnight);

    Path path = gReportFolder;
    path.AppendNumber(static_cast<unsigned>(date.month()), 2) << "_";
    path.AppendNumber(static_cast<unsigned>(date.day()), 2) << "_";
    path.AppendNumber(static_cast<std::uint64_t>(static_cast<int>(date.year())), 4) << "__";
    path.AppendNumber(static_cast<std::uint64_t>(time.hours().count()), 2) << "_";
    path.AppendNumber(static_cast<std::uint64_t>(time.minutes().count()), 2) << "_";
    path.AppendNumber(static_cast<std::uint64_t>(time.seconds().count()), 2);
    return path;
}

// The report comes first: it cannot fault, while the dump has to walk a stack that may be damaged.
void WriteReportAndDump(const Platform::FaultContext* fault)
{
    const Path path = PathWithoutSuffix();
    Platform::WriteReportFile((Path(path) << ".txt").CString(), gReport.View());
    Platform::WriteCrashDump((Path(path) << ".dmp").CString(), fault);
}

void VorskUnhandledExceptionFilter(std::string_view crashType, const Platform::FaultContext& fault)
{
    if (!Platform::BeginFatalReport())
        return;
    gReport << "Vorsk Crash Information" << kLineEnd << "Version " << kVersion << kLineEnd;
    AppendSystem();
    gReport << "Crash Type: " << crashType << kLineEnd;
    AppendRecentLines(kLineEnd);
    WriteReportAndDump(&fault);
}

void TopLevelExceptionFilter(const Platform::FaultContext& fault)
{
    VorskUnhandledExceptionFilter("VorskUnhandledExceptionFilter", fault);
}

} // namespace

void VorskDebug::Assert(const char* file, std::uint32_t line, const char* function, const char* format, ...) noexcept
{
    if (!Platform::BeginFatalReport())
        Platform::ExitImmediately(1);

    char message[kMaxMessageLength + 1] = {};
    std::va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);

    gReport << "Vorsk Assert Information" << kLineEnd << "Version: " << kVersion << kLineEnd;
    AppendSystem();
    const std::size_t failureStart = gReport.View().size();
    gReport << "File: " << file << kLineEnd << "Function: " << ShortFunctionName(function) << ", Line: ";
    gReport.AppendNumber(line) << kLineEnd << "Error: " << message << kLineEnd;
    const std::string_view failure = gReport.View().substr(failureStart);
    AppendRecentLines("\r\n\r\n");
    WriteReportAndDump(nullptr);

    // The printer thread would not get to it in time.
    constexpr std::chrono::milliseconds kPatience(200);
    Platform::WriteToConsole(Platform::ConsoleStream::Output, gReport.View(), kPatience);
    Platform::WriteToConsole(Platform::ConsoleStream::Error, failure, kPatience);
    Platform::ExitImmediately(1);
}

void VorskDebug::InstallCrashFilter()
{
    Platform::InstallCrashHandler(TopLevelExceptionFilter);
}

void VorskDebug::SetReportPath(const std::string& folder)
{
    gReportFolder.Clear();
    if (!folder.empty())
        gReportFolder << folder << "/";
}

std::string VorskDebug::GetSystemDescription()
{
    return std::string(gSystemDescription.View());
}

std::string VorskDebug::GetVersionString()
{
    return std::string(kVersion);
}

Version VorskDebug::GetCurrentVersion()
{
    return Version(kVersion);
}
