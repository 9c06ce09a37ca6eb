#pragma once

#include <QProcess>

#include <cstdint>
#include <string>

// The real program, without a display, on the demonstration devices and with its automation server on. It starts with
// what the test has put into Settings. The constructor returns when it is ready to capture; the destructor ends it.
class RunningProgram {
public:
    // Without a path, it is the program that lies beside the tests.
    explicit RunningProgram(const QStringList& arguments = {}, const QString& path = {});
    ~RunningProgram();

    std::uint16_t GetPort() const { return mPort; }

    // Waits until the log holds the text; false if the program ends first.
    [[nodiscard]] bool LogShows(const std::string& text);

private:
    const std::uint16_t mPort;
    const std::string mLogPath;
    QProcess mProcess;
};
