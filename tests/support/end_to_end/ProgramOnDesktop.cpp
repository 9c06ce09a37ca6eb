#include "support/end_to_end/ProgramOnDesktop.h"

#include "support/platform/ScratchFolder.h"

#include <QCoreApplication>

ProgramOnDesktop::ProgramOnDesktop() : mLog(ScratchFolder() / "program.log")
{
    mProgram.setProcessEnvironment(mDesktop.GetEnvironment());
    mProgram.setStandardOutputFile(QString::fromStdString(mLog));
    mProgram.setProcessChannelMode(QProcess::MergedChannels);
    mProgram.start(QCoreApplication::applicationDirPath() + "/vorsk", {});
    mWindow = mDesktop.WaitForActiveWindow("^Brelix Vorsk");
}
