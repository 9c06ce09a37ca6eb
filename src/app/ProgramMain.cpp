#include "app/ProgramMain.h"

#include "app/EndRequestWatcher.h"
#include "app/QtThreads.h"
#include "app/window/VorskWindow.h"
#include "app/window/WindowIcon.h"
#include "core/analyzers/PluginPreload.h"
#include "foundation/Environment.h"
#include "foundation/ThreadStart.h"
#include "foundation/Threads.h"
#include "foundation/VorskDebug.h"
#include "foundation/settings/Settings.h"
#include "platform/Console.h"
#include "platform/EndRequests.h"
#include "ui/widgets/FontConfiguration.h"
#include "ui/widgets/Look.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <thread>

namespace {
int RunMainWindow()
{
    // The window's construction loads the installed plug-ins; the preload has them ready by then.
    std::optional<PluginPreload> preload(std::in_place,
                                         Environment::Instance().GetAnalyzerPath().filesystemAbsolutePath());
    VorskWindow window;
    preload.reset();
    int exitCode = 0;
    if (!IsEndRequested()) {
        window.show();
        exitCode = QApplication::exec();
    }
    // A request to end leaves the loop with the window still open, or comes before it is shown: it is closed as the
    // user would, which saves what a close saves.
    if (IsEndRequested()) {
        CancelOpenDialogs();
        window.close();
    }
    return exitCode;
}
// The settings need nothing of Qt's application, whose making takes longer than reading them. A data folder that
// cannot be made is handed to the main thread, which tells the user.
std::jthread BeginLoadingSettings(std::exception_ptr& failure)
{
    try {
        return StartThread("LoadSettings", [&failure] {
            SetThreadName("LoadSettings");
            try {
                Settings::GetInstance();
            } catch (const DataFolderError&) {
                failure = std::current_exception();
            }
        });
    } catch (const ThreadStartError&) {
        return {}; // The first use loads them.
    }
}

// The error is in the log already; standard error tells whoever started the program. No window: showing one needs the
// threads that are missing.
int EndForWantOfThreads(const ThreadStartError& error)
{
    constexpr std::chrono::milliseconds kPatience(1000);
    Platform::WriteToConsole(Platform::ConsoleStream::Error, std::string(error.what()) + '\n', kPatience);
    VorskDebug::StopPrintService();
    return EXIT_FAILURE;
}

// Neither of these shows anything to anybody, and a box there would wait for good.
bool SomebodyCanAnswer()
{
    const QString platform = QGuiApplication::platformName();
    return platform != "offscreen" && platform != "minimal";
}

// Not a fault of the program, so no report: the error is in the log already, standard error tells whoever started the
// program, and a box whoever sits at the display.
int EndForUnusableDataFolder(const DataFolderError& error)
{
    constexpr std::chrono::milliseconds kPatience(1000);
    Platform::WriteToConsole(Platform::ConsoleStream::Error, std::string(error.what()) + '\n', kPatience);
    InstallLook();
    if (SomebodyCanAnswer()) {
        InstallWindowIcon();
        QMessageBox box(QMessageBox::Critical, "Vorsk cannot start", QString::fromUtf8(error.what()), QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        // The command is there to be copied.
        box.setTextInteractionFlags(Qt::TextSelectableByMouse);
        box.exec();
    }
    VorskDebug::StopPrintService();
    return EXIT_FAILURE;
}
} // namespace

int RunProgram(int argc, char** argv, void (*finishReadingFontConfiguration)())
{
    SetThreadName("Main");
    VorskDebug::InstallCrashFilter();
    VorskDebug::StartPrintService();
    Platform::InstallEndRequestHandlers();
    if (finishReadingFontConfiguration)
        AdoptFontConfigurationReading(finishReadingFontConfiguration);
    else
        BeginReadingFontConfiguration();

    // A refusal that passes within a few seconds only delays the start.
    try {
        AwaitRoomForThread("LoadSettings", std::chrono::seconds(3));
    } catch (const ThreadStartError& error) {
        return EndForWantOfThreads(error);
    }

    std::exception_ptr settingsFailure;
    std::jthread settingsLoad = BeginLoadingSettings(settingsFailure);
    const QApplication application(argc, argv);
    try {
        StartQtThreads();
    } catch (const ThreadStartError& error) {
        std::_Exit(EndForWantOfThreads(error));
    }
    const EndRequestWatcher endRequests;
    BeginInstallingLook();
    if (settingsLoad.joinable())
        settingsLoad.join();
    // The search database is claimed here, not with the window, so that a data folder that cannot be written ends the
    // start before anything else has begun.
    try {
        if (settingsFailure)
            std::rethrow_exception(settingsFailure);
        Environment::Instance().RequireResources();
        Environment::Instance().GetSearchDBPath();
    } catch (const DataFolderError& error) {
        return EndForUnusableDataFolder(error);
    }
    InstallWindowIcon();

    // A request to end that came during the start needs no window: nothing has changed yet. The fonts are still being
    // added, which needs Qt's application, and no window waits for them.
    int exitCode = EXIT_SUCCESS;
    if (IsEndRequested())
        FinishInstallingFonts();
    else
        exitCode = RunMainWindow();

    // The window has joined every thread that uses these.
    VorskDebug::StopPrintService();
    Settings::DeleteInstance();
    Environment::DeleteInstance();
    return exitCode;
}
