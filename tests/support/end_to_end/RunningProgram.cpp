#include "support/end_to_end/RunningProgram.h"

#include "foundation/settings/Settings.h"
#include "support/end_to_end/AutomationClient.h"
#include "support/platform/Eventually.h"
#include "support/platform/ScratchFolder.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <stdexcept>

RunningProgram::RunningProgram(const QStringList& arguments, const QString& path, Output output)
    : mPort(EnableAutomationServer()), mLogPath(ScratchFolder() / "program.log")
{
    Settings::GetInstance().SetAllowInternetAccess(false);
    Settings::GetInstance().Save();

    if (output == Output::Pipe) {
        // A named pipe, so that the program's end can be opened while the test's is open already.
        const std::string pipePath = ScratchFolder() / "program.output";
        if (mkfifo(pipePath.c_str(), 0600) != 0 ||
            (mOutputPipe = open(pipePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) < 0)
            throw std::runtime_error("no pipe for the output");
        WriteWholeFile(mLogPath, "");
        mProcess.setStandardOutputFile(QString::fromStdString(pipePath));
        // Unread too, it would hold up whatever the program writes there.
        mProcess.setStandardErrorFile(QString::fromStdString(ScratchFolder() / "program.errors"));
    } else {
        // A pipe would have to be emptied all the time.
        mProcess.setStandardOutputFile(QString::fromStdString(mLogPath));
        mProcess.setProcessChannelMode(QProcess::MergedChannels);
    }
    mProcess.start(path.isEmpty() ? QCoreApplication::applicationDirPath() + "/vorsk" : path, arguments);
    if (!mProcess.waitForStarted(-1) || !LogShows("First device connected."))
        throw std::runtime_error("the program did not start:\n" + Log());
}

RunningProgram::~RunningProgram()
{
    mProcess.waitForFinished(0);
    EXPECT_TRUE(mIsEnded || mProcess.state() == QProcess::Running) << Log();
    mProcess.kill();
    mProcess.waitForFinished(-1);
    if (mOutputPipe >= 0)
        close(mOutputPipe);
}

int RunningProgram::EndBy(int signalNumber)
{
    mIsEnded = true;
    kill(static_cast<pid_t>(mProcess.processId()), signalNumber);
    if (!mProcess.waitForFinished(120'000) || mProcess.exitStatus() != QProcess::NormalExit)
        return -1;
    return mProcess.exitCode();
}

std::vector<std::filesystem::path> RunningProgram::GetOpenFiles() const
{
    std::vector<std::filesystem::path> files;
    for (const auto& link : std::filesystem::directory_iterator("/proc/" + std::to_string(GetProcessId()) + "/fd")) {
        std::error_code closedMeanwhile;
        std::filesystem::path file = std::filesystem::read_symlink(link, closedMeanwhile);
        if (!closedMeanwhile)
            files.push_back(std::move(file));
    }
    return files;
}

long RunningProgram::AnonymousKilobytes() const
{
    std::ifstream status("/proc/" + std::to_string(GetProcessId()) + "/status");
    for (std::string word; status >> word;) {
        if (word == "RssAnon:") {
            long kilobytes = 0;
            status >> kilobytes;
            return kilobytes;
        }
    }
    return 0;
}

double RunningProgram::ProcessorSeconds() const
{
    std::ifstream stat("/proc/" + std::to_string(GetProcessId()) + "/stat");
    std::string field;
    // The name in the second field is in parentheses and may hold blanks.
    std::getline(stat, field, ')');
    // The user and system times are the 14th and 15th fields.
    for (int skipped = 3; skipped < 14; ++skipped)
        stat >> field;
    double user = 0;
    double system = 0;
    stat >> user >> system;
    return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

bool RunningProgram::LogShows(const std::string& text)
{
    const auto shows = [&] { return Log().find(text) != std::string::npos; };
    return Eventually(
               [&] { return shows() || mProcess.waitForFinished(1) || mProcess.state() != QProcess::Running; }) &&
           shows();
}

std::size_t RunningProgram::CountInLog(const std::string& text) const
{
    const std::string log = Log();
    std::size_t count = 0;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
        ++count;
    return count;
}

std::string RunningProgram::Log() const
{
    TakeOutput();
    return ReadWholeFile(mLogPath);
}

void RunningProgram::TakeOutput() const
{
    if (mOutputPipe < 0)
        return;
    std::ofstream log(mLogPath, std::ios::binary | std::ios::app);
    char buffer[65536];
    for (ssize_t count; (count = read(mOutputPipe, buffer, sizeof buffer)) > 0;)
        log.write(buffer, count);
}

std::function<bool()> BecomesIdle(const RunningProgram& program)
{
    return [&program, last = program.ProcessorSeconds(), lastTime = std::chrono::steady_clock::now()]() mutable {
        const auto now = std::chrono::steady_clock::now();
        const std::chrono::duration<double> elapsed = now - lastTime;
        if (elapsed < std::chrono::milliseconds(500))
            return false;
        const double taken = program.ProcessorSeconds();
        const bool idle = taken - last < 0.05 * elapsed.count();
        last = taken;
        lastTime = now;
        return idle;
    };
}
