#include "core/files/ApiClientSettings.h"
#include "support/core/CoreFixture.h"
#include "support/platform/Eventually.h"
#include "support/platform/ScratchFolder.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

bool ProgramLogs(const QStringList& arguments, const QByteArray& text)
{
    QProcess program;
    program.start(QCoreApplication::applicationDirPath() + "/vorsk", arguments);
    QByteArray log;
    Eventually([&] {
        program.waitForReadyRead(10);
        log += program.readAllStandardOutput();
        return log.contains(text) || program.state() == QProcess::NotRunning;
    });
    program.kill();
    program.waitForFinished();
    return log.contains(text);
}

TEST(OpenFromCommandLineTest, TheFileAfterTheOptionOpensInATab)
{
    const std::string path = ScratchFolder() / "night run.vorskdata";
    {
        CoreFixture core;
        core.AddCapture({.mSampleCount = 1000, .mSignals = {PeriodicSignal(10, 10, 50)}});
        core.mApi.SaveFile(path, ApiClientSettingsPc());
    }
    EXPECT_TRUE(ProgramLogs({"-l", '"' + QString::fromStdString(path) + '"'}, "changing active tab to: 1"));
    EXPECT_TRUE(ProgramLogs({"-l", "/nowhere.vorskdata"}, "can't find file /nowhere.vorskdata"));
}

} // namespace
