#include "support/capture/WatchedFacade.h"
#include "support/end_to_end/VirtualDesktop.h"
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
        mProgram.setProcessEnvironment(mDesktop.GetEnvironment());
        mProgram.start(QCoreApplication::applicationDirPath() + "/vorsk", {});
        ASSERT_TRUE(mProgram.waitForStarted(kPatienceMs));
    }

    // Killed, not asked to end: the test bed's preloaded library saves the signal mask of whichever thread calls it in
    // one place for all threads, so that a thread can be left with another's mask, and a request to end held back for
    // good. How the program ends is tested elsewhere, without the test bed.
    void TearDown() override
    {
        mProgram.kill();
        mProgram.waitForFinished(kPatienceMs);
    }

    bool TitleBecomes(const QString& state)
    {
        return Eventually([&] { return mDesktop.HasWindow("^Brelix Vorsk - \\[" + state + "\\]"); });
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
    VirtualDesktop mDesktop;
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
