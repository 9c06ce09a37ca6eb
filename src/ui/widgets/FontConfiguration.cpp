#include "ui/widgets/FontConfiguration.h"

#include "foundation/ThreadStart.h"
#include "foundation/Threads.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QWidget>

#include <fontconfig/fontconfig.h>

#include <thread>

namespace {

// Joined by the first installer to start, or when the program ends.
std::jthread& Reader()
{
    static std::jthread reader;
    return reader;
}

bool gReadingBegun = false;
bool gInstallingBegun = false;
void (*gFinishAdoptedReading)() = nullptr;

void FinishReadingFontConfiguration()
{
    if (gFinishAdoptedReading)
        gFinishAdoptedReading();
    if (Reader().joinable())
        Reader().join();
}

void InstallInTheBackground(const std::function<void()>& addFonts)
{
    FinishReadingFontConfiguration();
    addFonts();
    // Lists every font of the system, which Qt would otherwise do on the GUI thread when the first text is measured.
    QFontDatabase::families();
}

BackgroundFontInstaller& ProgramInstaller()
{
    static BackgroundFontInstaller installer;
    return installer;
}

} // namespace

void BeginReadingFontConfiguration()
{
    if (gReadingBegun)
        return;
    gReadingBegun = true;
    // Qt asks for the same current configuration later and finds it loaded. Nothing else touches the configuration
    // until the installer has joined this thread, so it is not loaded twice.
    try {
        Reader() = StartThread("ReadFontConfiguration", [] {
            SetThreadName("ReadFontConfiguration");
            FcInit();
        });
    } catch (const ThreadStartError&) {
        // Qt then reads it on the GUI thread, as it would without this head start.
    }
}

void AdoptFontConfigurationReading(void (*finish)())
{
    if (gReadingBegun)
        return;
    gReadingBegun = true;
    gFinishAdoptedReading = finish;
}

void BeginInstallingFonts(const std::function<void()>& addFonts)
{
    if (gInstallingBegun)
        return;
    gInstallingBegun = true;
    if (!ProgramInstaller().Begin(addFonts)) {
        FinishReadingFontConfiguration();
        addFonts();
    }
}

void InstallFonts(const std::function<void()>& addFonts, const QWidget* mainWindow)
{
    if (mainWindow) {
        BeginInstallingFonts(addFonts);
        ProgramInstaller().Watch(*mainWindow);
        return;
    }
    if (!gInstallingBegun) {
        gInstallingBegun = true;
        FinishReadingFontConfiguration();
        addFonts();
    }
    ProgramInstaller().Finish();
}

void FinishInstallingFonts()
{
    ProgramInstaller().Finish();
}

BackgroundFontInstaller::~BackgroundFontInstaller()
{
    Finish();
}

bool BackgroundFontInstaller::Begin(const std::function<void()>& addFonts)
{
    try {
        mThread = StartThread("InstallFonts", [addFonts] {
            SetThreadName("InstallFonts");
            InstallInTheBackground(addFonts);
        });
    } catch (const ThreadStartError&) {
        return false;
    }
    return true;
}

void BackgroundFontInstaller::Watch(const QWidget& mainWindow)
{
    if (!mThread.joinable() || mMainWindow)
        return;
    mMainWindow = &mainWindow;
    qApp->installEventFilter(this);
}

void BackgroundFontInstaller::Finish()
{
    if (!mThread.joinable())
        return;
    mThread.join();
    if (qApp && mMainWindow)
        qApp->removeEventFilter(this);
}

bool BackgroundFontInstaller::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Paint)
        Finish();
    else if (type == QEvent::Polish)
        if (const auto* widget = qobject_cast<QWidget*>(watched); widget && widget->window() != mMainWindow)
            Finish();
    return false;
}
