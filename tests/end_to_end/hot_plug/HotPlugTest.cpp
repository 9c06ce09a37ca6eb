#include "support/capture/WatchedFacade.h"
#include "support/usb/UsbTestBed.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

constexpr int kPatienceMs = 120'000;

// The real program on an X server of its own, where its title can be read.
class HotPlug : public testing::Test {
protected:
    void SetUp() override
    {
        mServer.start("Xvfb", {"-displayfd", "1", "-noreset", "-screen", "0", "1280x800x24"});
        while (!mServer.canReadLine())
            ASSERT_TRUE(mServer.waitForReadyRead(kPatienceMs));
        mEnvironment.insert("DISPLAY", ":" + mServer.readLine().trimmed());
        mEnvironment.insert("QT_QPA_PLATFORM", "xcb");

        mProgram.setProcessEnvironment(mEnvironment);
        mProgram.start(QCoreApplication::applicationDirPath() + "/vorsk", {});
        ASSERT_TRUE(mProgram.waitForStarted(kPatienceMs));
    }

    void TearDown() override
    {
        for (QProcess* process : {&mProgram, &mServer}) {
            process->terminate();
            process->waitForFinished(kPatienceMs);
        }
    }

    bool TitleBecomes(const QString& state)
    {
        return Eventually([&] {
            QProcess search;
            search.setProcessEnvironment(mEnvironment);
            search.start("xdotool", {"search", "--name", "^Brelix Vorsk - \\[" + state + "\\]"});
            return search.waitForFinished(kPatienceMs) && search.exitCode() == 0;
        });
    }

    bool LogShows(const QByteArray& text)
    {
        return Eventually([&] {
            mProgram.waitForReadyRead(10);
            mLog += mProgram.readAll();
            return mLog.contains(text);
        });
    }

    UsbTestBed mBed{DeviceType::Vorsk};
    QProcessEnvironment mEnvironment = QProcessEnvironment::systemEnvironment();
    QProcess mServer;
    QProcess mProgram;
    QByteArray mLog;
};

} // namespace

TEST_F(HotPlug, AnInstrumentReplacesTheDemonstrationDevicesWhileItIsPluggedIn)
{
    ASSERT_TRUE(LogShows("First device connected."));
    ASSERT_TRUE(TitleBecomes("Disconnected"));
    for (int round = 0; round < 2; ++round) {
        mBed.Plug();
        ASSERT_TRUE(TitleBecomes("Connected"));
        mBed.Unplug();
        ASSERT_TRUE(TitleBecomes("Disconnected"));
    }
}
