#include "foundation/Environment.h"
#include "foundation/Threads.h"
#include "foundation/VorskDebug.h"
#include "foundation/settings/Settings.h"
#include "ui/widgets/Look.h"

#include <QApplication>
#include <QIcon>
#include <QWidget>

int main(int argc, char** argv)
{
    SetThreadName("Main");
    VorskDebug::InstallCrashFilter();
    VorskDebug::StartPrintService();

    const QApplication application(argc, argv);
    Environment::Instance().RequireResources();
    QApplication::setWindowIcon(ApplicationIcon());

    const WindowGeometry geometry = Settings::GetInstance().GetWindowGeometry();
    QWidget window;
    window.resize(geometry.mWidth, geometry.mHeight);
    window.show();

    const int exitCode = QApplication::exec();
    VorskDebug::StopPrintService();
    return exitCode;
}
