#include "foundation/Environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

TEST(CrashNowTest, EndsTheProgramWithAReportAndADump)
{
    QProcess program;
    program.start(QCoreApplication::applicationDirPath() + "/vorsk", {"-crashnow"});
    ASSERT_TRUE(program.waitForFinished(120'000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);

    const QDir errors = Environment::Instance().GetErrorsPath();
    EXPECT_EQ(errors.entryList({"*.dmp"}).size(), 1);
    const QStringList reports = errors.entryList({"*.txt"});
    ASSERT_EQ(reports.size(), 1);
    QFile report(errors.filePath(reports.front()));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_TRUE(report.readAll().contains("Crash testing called from the command line"));
}

} // namespace
