#include "support/end_to_end/ProgramOnDesktop.h"

#include "support/platform/ScratchFolder.h"

#include <QCoreApplication>

ProgramOnDesktop::ProgramOnDesktop(const std::function<void(QProcess&)>& prepare)
    : mLog(ScratchFolder() / "program.log")
{
    mProgram.setProcessEnvironment(mDesktop.GetEnvironment());
    mProgram.setStandardOutputFile(QString::fromStdString(mLog));
    mProgram.setProcessChannelMode(QProcess::MergedChannels);
    if (prepare)
        prepare(mProgram);
    mProgram.start(QCoreApplication::applicationDirPath() + "/vorsk", {});
    mWindow = mDesktop.WaitForActiveWindow("^Brelix Vorsk");
}
