#include "support/end_to_end/VirtualDesktop.h"
#include "support/platform/Eventually.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// At twice the scale the least size of the window, which the capture view sets once the first device is there, is
// taller than the one that a first start gives it, and the screen is little taller than that.
TEST(FirstWindow, LiesWhollyOnAFullHdScreenAtTwiceTheScale)
{
    const QRect screen(0, 0, 1920, 1080);
    const VirtualDesktop desktop(screen.size());
    QProcessEnvironment environment = desktop.GetEnvironment();
    environment.insert("QT_SCALE_FACTOR", "2");
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QCoreApplication::applicationDirPath() + "/vorsk", {});
    const QString window = desktop.WaitForActiveWindow("^Brelix Vorsk");

    constexpr int kFirstStartHeight = 2 * 350;
    QRect frame;
    EXPECT_TRUE(Eventually([&] {
        frame = desktop.GetGeometry(window);
        return frame.height() > kFirstStartHeight && screen.contains(frame);
    })) << frame.x()
        << ", " << frame.y() << ", " << frame.width() << " x " << frame.height();

    desktop.RequestClose(window);
    ASSERT_TRUE(program.state() == QProcess::NotRunning || program.waitForFinished(120'000));
    EXPECT_EQ(program.exitCode(), 0);
}

} // namespace
