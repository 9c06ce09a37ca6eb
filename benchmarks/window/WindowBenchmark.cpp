#include "app/capture_view/PrimaryDisplay.h"
#include "app/window/VorskWindow.h"
#include "foundation/HighResolutionTimer.h"
#include "support/Goals.h"
#include "support/app/WindowTest.h"
#include "ui/waveform/graph/DigitalGraph.h"
#include "ui/widgets/Look.h"

#include <QApplication>
#include <QEventLoop>
#include <QIcon>
#include <QProcess>
#include <QTimer>

#include <cstdlib>
#include <ctime>
#include <stdexcept>

namespace {

// Ends the process as soon as a widget of that type has been painted.
template <class Widget>
class ExitWhenPainted : public QObject {
public:
    ExitWhenPainted() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && qobject_cast<Widget*>(watched))
            QTimer::singleShot(0, [] { std::_Exit(0); });
        return false;
    }
};

// A start can only be timed from outside, so this program starts itself to run one of the two "Child" benchmarks.
bool IsChild()
{
    return qEnvironmentVariableIsSet("VORSK_BENCH_CHILD");
}

double TimeChild(const QString& name)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VORSK_BENCH_CHILD", "1");
    return BestSeconds(
        [&] {
            QProcess child;
            child.setProcessEnvironment(environment);
            child.start(QCoreApplication::applicationFilePath(), {"--benchmark_filter=" + name});
            if (!child.waitForFinished() || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
                throw std::runtime_error(name.toStdString() + " did not start");
        },
        9);
}

} // namespace

VORSK_BENCHMARK(ChildEmptyWindow)
{
    if (!IsChild())
        return;
    const ExitWhenPainted<QWidget> exit;
    QWidget window;
    window.resize(800, 470);
    window.show();
    QApplication::exec();
}

VORSK_BENCHMARK(ChildMainWindow)
{
    if (!IsChild())
        return;
    const ExitWhenPainted<DigitalGraph> exit;
    QApplication::setWindowIcon(ApplicationIcon());
    VorskWindow window;
    window.show();
    QApplication::exec();
}

VORSK_BENCHMARK(Launch)
{
    const double emptyWindow = TimeChild("ChildEmptyWindow");
    const double mainWindow = TimeChild("ChildMainWindow");
    ReportFigure("launch to drawn rows", mainWindow * 1000, "ms");
    ReportAtMost("launch to drawn rows against an empty Qt window", mainWindow / emptyWindow, 3, "x");
}

VORSK_BENCHMARK(Idle)
{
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
