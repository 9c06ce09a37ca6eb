#include "app/capture_view/PrimaryDisplay.h"
#include "app/window/VorskWindow.h"
#include "foundation/HighResolutionTimer.h"
#include "support/Goals.h"
#include "support/app/WindowTest.h"

#include <QApplication>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <limits>
#include <stdexcept>

namespace {

double TimeProgram(const QString& program, const QStringList& arguments)
{
    const auto run = [&] {
        if (QProcess::execute(program, arguments) != 0)
            throw std::runtime_error(program.toStdString() + " did not start");
    };
    return BestSeconds(run, 1);
}

} // namespace

VORSK_BENCHMARK(Launch)
{
    qputenv("QT_LOGGING_RULES", "*.warning=false"); // the off-screen platform complains at every layout

    // In turns, so that both meet the same load.
    double emptyWindow = std::numeric_limits<double>::infinity();
    double mainWindow = emptyWindow;
    const QString folder = QCoreApplication::applicationDirPath();
    for (int round = 0; round < 15; ++round) {
        emptyWindow = std::min(emptyWindow, TimeProgram(folder + "/empty_window", {}));
        mainWindow = std::min(mainWindow, TimeProgram(folder + "/launch_probe", {}));
    }
    ReportFigure("launch to drawn rows", mainWindow * 1000, "ms");
    ReportAtMost("launch to drawn rows against an empty Qt window", mainWindow / emptyWindow, 3, "x");
}

VORSK_BENCHMARK(Idle)
{
    QLoggingCategory::setFilterRules("*.warning=false");
    VorskWindow window;
    window.show();
    if (!RunUntil([&] { return window.GetPrimaryDisplay() != nullptr; }) || !window.startSlot() ||
        !RunUntil([&] { return !window.IsCollecting(); }))
        throw std::runtime_error("there is no capture to show");

    const auto idleFor = [](int milliseconds) {
        QEventLoop loop;
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        loop.exec();
    };
    // What follows a capture, such as the last save of the settings, is not idling.
    idleFor(1500);

    HighResolutionTimer wallTime;
    wallTime.Start();
    const std::clock_t before = std::clock();
    idleFor(4000);
    const double processorSeconds = static_cast<double>(std::clock() - before) / CLOCKS_PER_SEC;
    ReportAtMost("idle with a capture shown", 100 * processorSeconds / wallTime.GetElapsedSeconds(), 1, "% of a core");
}
