#pragma once

#include "support/end_to_end/VirtualDesktop.h"

#include <QProcess>
#include <QString>

#include <functional>
#include <string>

// The real program in a window of its own on a virtual desktop, with all that it prints in a log file. It starts with
// what the test has put into Settings; the constructor returns once its main window is active.
struct ProgramOnDesktop {
    // `prepare` may change how the process is started, such as where its output goes or as whom it runs.
    explicit ProgramOnDesktop(const std::function<void(QProcess&)>& prepare = {});

    const VirtualDesktop mDesktop;
    QProcess mProgram;
    const std::string mLog;
    QString mWindow;
};
