#pragma once

#include <QProcess>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// The real program, without a display, on the demonstration devices and with its automation server on. It starts with
// what the test has put into Settings. The constructor returns when it is ready to capture; the destructor ends it.
class RunningProgram {
public:
    // Where its standard output goes: a file, or a pipe that is read only when the test looks at the log.
    enum class Output { File, Pipe };

    // Without a path, it is the program that lies beside the tests.
    explicit RunningProgram(const QStringList& arguments = {}, const QString& path = {}, Output output = Output::File);
    ~RunningProgram();

    std::uint16_t GetPort() const { return mPort; }
    // Sends the signal and waits for the end; the exit code, or -1 when it ended otherwise or not within two minutes.
    int EndBy(int signalNumber);
    int GetProcessId() const { return static_cast<int>(mProcess.processId()); }
    // What it has open now. Sockets and pipes have names too.
    std::vector<std::filesystem::path> GetOpenFiles() const;
    // Its anonymous memory in RAM now, in KiB: what it has allocated, without the files that it has mapped.
    long AnonymousKilobytes() const;
    // The processor time that all its threads have taken.
    double ProcessorSeconds() const;

    // Waits until the log holds the text; false if the program ends first.
    [[nodiscard]] bool LogShows(const std::string& text);
    // How often the log holds the text now.
    std::size_t CountInLog(const std::string& text) const;
    std::string Log() const;

private:
    // With the output a pipe, moves what it holds into the log.
    void TakeOutput() const;

    const std::uint16_t mPort;
    const std::string mLogPath;
    int mOutputPipe = -1;
    QProcess mProcess;
    bool mIsEnded = false;
};

// True once the program has taken almost no processor time for a while, as when it reads no more. Each call that comes
// half a second or more after the last one looks again.
std::function<bool()> BecomesIdle(const RunningProgram& program);
