// The program itself, started as a user starts it, that ends as soon as it has drawn its first rows: a start can
// only be timed from outside.

#include "app/ProgramMain.h"
#include "ui/waveform/graph/DigitalGraph.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdlib>

namespace {

class ExitWhenRowsAreDrawn : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && qobject_cast<DigitalGraph*>(watched))
            QTimer::singleShot(0, [] { std::_Exit(0); });
        return false;
    }
};

// Called from within the application's constructor, before the program makes anything of its own.
void WatchForTheFirstRows()
{
    static ExitWhenRowsAreDrawn exit;
    qApp->installEventFilter(&exit);
}

} // namespace

int main(int argc, char** argv)
{
    qAddPreRoutine(WatchForTheFirstRows);
    return RunProgram(argc, argv);
}
