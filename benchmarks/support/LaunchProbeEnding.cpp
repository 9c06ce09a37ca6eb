// Loaded by the launch probe after the program's library: it ends the process at the first paint of a row's graph.

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <cstdlib>

namespace {

class ExitWhenRowsAreDrawn : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->inherits("DigitalGraph"))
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

Q_COREAPP_STARTUP_FUNCTION(WatchForTheFirstRows)
