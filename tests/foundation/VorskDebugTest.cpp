#include "foundation/VorskDebug.h"

#include "foundation/RecoverableException.h"
#include "foundation/ThreadStart.h"
#include "foundation/Threads.h"
#include "foundation/debug/FunctionName.h"
#include "platform/SystemInfo.h"
#include "support/platform/ScratchFolder.h"

#include <gmock/gmock.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <regex>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using testing::AllOf;
using testing::ContainsRegex;
using testing::ExitedWithCode;
using testing::HasSubstr;
using testing::KilledBySignal;
using testing::MatchesRegex;

// Each case ends its process, or uses the print service, which runs only once in a process.
class VorskDebugDeathTest : public testing::Test {
protected:
    VorskDebugDeathTest()
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        VorskDebug::SetReportPath(ScratchFolder());
    }

    // The one file with that suffix that the child has left.
    static std::string FileLeft(const std::string& suffix)
    {
        std::vector<std::string> names = FileNamesIn(ScratchFolder());
        std::erase_if(names, [&](const std::string& name) { return !name.ends_with(suffix); });
        EXPECT_THAT(names,
                    testing::ElementsAre(MatchesRegex("[01][0-9]_[0-3][0-9]_2[0-9]{3}_(_[0-5][0-9]){3}" + suffix)));
        return names.empty() ? "" : ReadWholeFile(ScratchFolder() / names.front());
    }

    const std::string mSystemLines =
        "System: " + VorskDebug::GetSystemDescription() + "\r\n64-Bit Operating System\r\n";
};

// Returns the end to read from.
int RedirectOutputToPipe()
{
    int ends[2];
    if (pipe(ends) != 0 || dup2(ends[1], STDOUT_FILENO) < 0)
        std::_Exit(2);
    return ends[0];
}

// Logs more than the log keeps waiting for the console, in lines numbered from 0.
constexpr int kBlockedLines = 4000;

void StartPrinterAndBlockIt()
{
    RedirectOutputToPipe();
    VorskDebug::StartPrintService();
    for (int i = 0; i < kBlockedLines; ++i)
        VORSK_LOG("%1000d", i);
    for (pollfd output{STDOUT_FILENO, POLLOUT, 0}; poll(&output, 1, 0) > 0;)
        std::this_thread::yield();
}

// A null pointer would be caught by a sanitizer before it faults.
void WriteToProtectedPage()
{
    *static_cast<volatile char*>(mmap(nullptr, 1, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)) = 1;
}

[[gnu::noinline]] int Recurse(const volatile char* caller)
{
    volatile char frame[4096];
    frame[0] = *caller;
    return frame[0] == 0 ? 0 : Recurse(frame) + frame[0];
}

} // namespace

TEST_F(VorskDebugDeathTest, AFailedCheckLeavesAReportWithTheLastFiftyLinesAndADump)
{
    const auto fail = [] {
        std::atexit([] { std::_Exit(3); });
        for (std::uint32_t i = 1; i <= 60; ++i)
            VorskDebug::Print("Log.cpp", i, "Log::Write", "line %u", i);
        VorskDebug::Assert("Store.cpp", 42, "Store::Find", "index %d%s", 7, std::string(5000, '!').c_str());
    };
    EXPECT_EXIT(fail(), ExitedWithCode(1), "Error: index 7");

    std::string expected = "Vorsk Assert Information\r\nVersion: 1.0.0\r\n" + mSystemLines +
                           "File: Store.cpp\r\nFunction: Store::Find, Line: 42\r\nError: index 7" +
                           std::string(1016, '!') + "\r\nMost recent messages: \r\n\r\n";
    for (int i = 11; i <= 60; ++i)
        expected += "line " + std::to_string(i) + "  [ Log.cpp; Log::Write; " + std::to_string(i) + " ]\r\n\r\n";
    EXPECT_EQ(FileLeft(".txt"), expected);
    EXPECT_THAT(FileLeft(".dmp"), ContainsRegex("\n#[0-9]+ " + Platform::GetExecutableFile() + " 0x[0-9a-f]+\n"));
}

TEST_F(VorskDebugDeathTest, ASegmentationFaultLeavesAReportAndADump)
{
    const auto crash = [] {
        VorskDebug::InstallCrashFilter();
        VorskDebug::AddMessage("first");
        VorskDebug::AddMessage("second");
        WriteToProtectedPage();
    };
    EXPECT_EXIT(crash(), KilledBySignal(SIGSEGV), "");

    EXPECT_EQ(FileLeft(".txt"), "Vorsk Crash Information\r\nVersion 1.0.0\r\n" + mSystemLines +
                                    "Crash Type: VorskUnhandledExceptionFilter\r\n"
                                    "Most recent messages: \r\n\r\nfirst\r\nsecond\r\n");
    EXPECT_THAT(FileLeft(".dmp"),
                AllOf(HasSubstr("Signal: SIGSEGV, code 2, address 0x"), ContainsRegex("sp 0x[0-9a-f]{16}"),
                      ContainsRegex("r-xp [^\n]*libvorsk_platform.so"),
                      ContainsRegex("foundation_tests 0x[0-9a-f]+ \\(fault\\)")));
}

TEST_F(VorskDebugDeathTest, AStackOverflowInAWorkerIsReported)
{
#ifdef __SANITIZE_THREAD__
    GTEST_SKIP() << "The overflow may come inside the sanitizer's own code, where it cannot be handled.";
#endif
    const auto overflow = [] {
        VorskDebug::InstallCrashFilter();
        std::jthread([] {
            SetThreadName("Trigger");
            const char start = 1;
            Recurse(&start);
        });
    };
    EXPECT_EXIT(overflow(), KilledBySignal(SIGSEGV), "");
    EXPECT_THAT(FileLeft(".dmp"), AllOf(ContainsRegex("Thread: [0-9]+ Trigger\n"), HasSubstr("\n#127 ")));
}

TEST_F(VorskDebugDeathTest, FailuresAtOnceBehindABlockedConsoleLeaveOneWholeReportInTheCurrentFolder)
{
    const auto fail = [] {
        VorskDebug::SetReportPath("");
        fs::current_path(ScratchFolder());
        StartPrinterAndBlockIt();
        const std::jthread other([] { VORSK_FATAL("both"); });
        VORSK_FATAL("both");
    };
    EXPECT_EXIT(fail(), ExitedWithCode(1), "");
    // That line came too late for the console, but not for the report.
    EXPECT_THAT(FileLeft(".txt"), AllOf(HasSubstr("Error: both\r\n"), HasSubstr(" 3999  [ VorskDebugTest.cpp; ")));
    EXPECT_THAT(FileLeft(".dmp"), HasSubstr("\nStack:\n#0 "));
}

TEST_F(VorskDebugDeathTest, ThePrinterStopsBehindABlockedConsole)
{
    EXPECT_EXIT((StartPrinterAndBlockIt(), VorskDebug::StopPrintService(), std::_Exit(0)), ExitedWithCode(0), "");
}

TEST_F(VorskDebugDeathTest, ThePrinterWritesEarlyAndLaterLinesInOrder)
{
    const auto print = [] {
        const int output = RedirectOutputToPipe();
        VorskDebug::Print("A.cpp", 1, "A::Early", "%s", std::string(2000, 'x').c_str());
        VorskDebug::StartPrintService();
        VorskDebug::StartPrintService();
        const RecoverableException logged("B.cpp", 2, "B::Late", "%s", "100%d");
        std::string text;
        for (char character = 0; !text.ends_with("2 ]\n") && read(output, &character, 1) == 1;)
            text += character;
        VorskDebug::StopPrintService();
        WriteWholeFile(ScratchFolder() / "output", text);
        std::_Exit(0);
    };
    EXPECT_EXIT(print(), ExitedWithCode(0), "");
    EXPECT_EQ(ReadWholeFile(ScratchFolder() / "output"),
              std::string(1023, 'x').append(
                  "  [ A.cpp; A::Early; 1 ]\nRecoverableException: 100%d  [ B.cpp; B::Late; 2 ]\n"));
}

// The lines logged just before an exit, often its reason, and those after the printer has stopped still reach a
// console that takes them.
TEST_F(VorskDebugDeathTest, TheLinesAroundTheStopAreWritten)
{
    const auto print = [] {
        const int output = RedirectOutputToPipe();
        VorskDebug::StartPrintService();
        for (int i = 0; i < 200; ++i)
            VORSK_LOG("before %d", i);
        VorskDebug::StopPrintService();
        VORSK_LOG("after");
        std::string text;
        char block[4096];
        for (pollfd input{output, POLLIN, 0}; poll(&input, 1, 0) > 0;)
            text.append(block, std::max<ssize_t>(read(output, block, sizeof block), 0));
        WriteWholeFile(ScratchFolder() / "output", text);
        std::_Exit(0);
    };
    EXPECT_EXIT(print(), ExitedWithCode(0), "");
    const std::string text = ReadWholeFile(ScratchFolder() / "output");
    EXPECT_THAT(text,
                AllOf(HasSubstr("\nbefore 199  ["), ContainsRegex("\nafter  \\[ VorskDebugTest.cpp; [^\n]*\\]\n$")));
}

// With a printer thread, and without one, when the system refuses it.
class BlockedConsoleDeathTest : public VorskDebugDeathTest, public testing::WithParamInterface<bool> {};

// Nothing reads the console while many long lines are logged; then it is read, and logging goes on, one line for each
// read, until the word on dropped lines has come.
TEST_P(BlockedConsoleDeathTest, LinesBeyondTheBoundAreDroppedAndCountedWhereTheyAreMissing)
{
    constexpr int kLongLines = 10'000;
    const auto log = [](bool withPrinter) {
        const int output = RedirectOutputToPipe();
        std::optional<ThreadStartRefusal> refusal;
        if (!withPrinter)
            refusal.emplace();
        VorskDebug::StartPrintService();
        refusal.reset();
        int next = 0;
        for (; next < kLongLines; ++next)
            VORSK_LOG("%1000d", next);

        std::string text;
        std::atomic<std::size_t> readBytes = 0;
        std::atomic<bool> droppedSaid = false;
        std::jthread reader([&] {
            // Whether the word has come with the last read.
            const auto came = [&](std::string_view word, std::size_t count) {
                return text.find(word, text.size() - std::min(text.size(), count + word.size())) != std::string::npos;
            };
            char buffer[4096];
            for (ssize_t count = 0; !came(" end  [", count) && (count = read(output, buffer, sizeof buffer)) > 0;) {
                text.append(buffer, static_cast<std::size_t>(count));
                if (came("log lines were dropped", count))
                    droppedSaid = true;
                readBytes += static_cast<std::size_t>(count);
            }
        });
        for (std::size_t seen = 0; !droppedSaid && next < 100'000;) {
            if (readBytes == seen) {
                std::this_thread::yield();
                continue;
            }
            seen = readBytes;
            VORSK_LOG("%d", next++);
        }
        VORSK_LOG("%d end", next++);
        reader.join();
        WriteWholeFile(ScratchFolder() / "output", text);
        WriteWholeFile(ScratchFolder() / "logged", std::to_string(next));
        std::_Exit(0);
    };
    EXPECT_EXIT(log(GetParam()), ExitedWithCode(0), "");

    // Every line up to the last comes, in order, or is counted at the place where it is missing.
    const std::regex numbered(" *([0-9]+)( end)?  \\[ VorskDebugTest\\.cpp; .*");
    const std::regex dropped("Standard output took no more: ([0-9]+) log lines were dropped here  \\[ .*");
    std::istringstream lines(ReadWholeFile(ScratchFolder() / "output"));
    int expected = 0;
    int droppedHere = 0;
    int keptOfTheLong = 0;
    int gaps = 0;
    for (std::string line; std::getline(lines, line);) {
        std::smatch parts;
        if (std::regex_match(line, parts, dropped)) {
            EXPECT_EQ(droppedHere, 0) << "two counts for one gap";
            droppedHere = std::stoi(parts[1]);
            ++gaps;
        } else if (std::regex_match(line, parts, numbered)) {
            const int number = std::stoi(parts[1]);
            EXPECT_EQ(number, expected + droppedHere) << line.substr(0, 80);
            expected = number + 1;
            droppedHere = 0;
            keptOfTheLong += number < kLongLines;
        }
    }
    EXPECT_EQ(expected, std::stoi(ReadWholeFile(ScratchFolder() / "logged")));
    EXPECT_GE(gaps, 1);
    // Of 10 MB, what waited for the console and what it took before it was full.
    EXPECT_LT(keptOfTheLong, 3000);
}

INSTANTIATE_TEST_SUITE_P(PrinterOrNot, BlockedConsoleDeathTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "Printer" : "WrittenByTheCaller"; });

TEST(FunctionName, IsCutOutOfASignature)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Store::Find", "Store::Find"},
        {"uint32_t Lcm(uint32_t, uint32_t)", "Lcm"},
        {"Version::Version(std::string_view)", "Version::Version"},
        {"static std::map<int, std::function<void(int)> > Store::All() const", "Store::All"},
        {"const T& Array<T, N>::At(size_t) [with T = int]", "Array<T, N>::At"},
        {"Store::Start()::<lambda(int)>", "Store::Start"},
        {"bool Version::operator<(const Version&) const", "Version::operator<"},
        {"void Job::operator()(int)", "Job::operator()"},
    };
    for (const auto& [signature, name] : cases)
        EXPECT_EQ(ShortFunctionName(signature), name);
}
