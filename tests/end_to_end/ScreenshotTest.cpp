#include "art/Palette.h"
#include "support/end_to_end/VirtualDesktop.h"
#include "support/platform/Eventually.h"
#include "support/platform/ScratchFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The real program under a real X server, whose screen the pictures are compared with.
class ScreenshotOnADesktop : public testing::Test {
protected:
    void SetUp() override
    {
        mDesktop.Mouse({0, 0});
        mProgram.setProcessEnvironment(mDesktop.GetEnvironment());
        mProgram.start(QCoreApplication::applicationDirPath() + "/vorsk", {});
        mWindow = mDesktop.WaitForActiveWindow("^Brelix Vorsk");
        // It grows when the rows are there.
        ASSERT_TRUE(Eventually([this] { return Frame().height() > 400; }));
    }

    void TearDown() override
    {
        mProgram.kill();
        mProgram.waitForFinished();
    }

    QRect Frame() const { return mDesktop.GetGeometry(mWindow); }

    // Answers the save dialog and returns the picture.
    QImage SaveAs(const std::string& name) const
    {
        const QString path = QString::fromStdString(ScratchFolder() / name);
        // On a busy machine the window manager may leave a new dialog without the keyboard, as a user would find it
        // and click it; the pictures, not the focus, are what this test is about.
        if (!Eventually([this] { return mDesktop.HasWindow("^Save File$"); }))
            throw std::runtime_error("no save dialog");
        mDesktop.Xdotool({"search", "--name", "^Save File$", "windowactivate"});
        mDesktop.WaitForActiveWindow("^Save File$");
        mDesktop.Xdotool({"type", "--delay", "1", path});
        mDesktop.Xdotool({"key", "Return"});
        EXPECT_TRUE(Eventually([&] { return QFile::exists(path + ".png"); }));
        return QImage(path + ".png").convertToFormat(QImage::Format_RGB888);
    }

    // "Region" lies to the right of "Window", which is the first chosen segment in the middle of the menu.
    void ChooseRegion() const
    {
        mDesktop.Mouse(Frame().topRight() + QPoint(-150, 18), {"click", "1"});
        const QString menu = mDesktop.WaitForActiveWindow("^vorsk$");
        ASSERT_TRUE(Eventually([&] {
            const QRect area = mDesktop.GetGeometry(menu);
            const QImage screen = mDesktop.GrabScreen();
            for (int y = area.top(); y < area.bottom(); ++y) {
                if (screen.pixelColor(area.center().x(), y) == Palette::ControlDown) {
                    mDesktop.Mouse({area.right() - 40, y + 5}, {"click", "1"});
                    return true;
                }
            }
            return false;
        }));
    }

    VirtualDesktop mDesktop;
    QProcess mProgram;
    QString mWindow;
};

TEST_F(ScreenshotOnADesktop, TheWindowAndARegionAreWhatTheScreenShows)
{
    mDesktop.Xdotool({"key", "ctrl+i"});
    const QImage whole = SaveAs("whole");
    EXPECT_TRUE(Eventually([&] { return mDesktop.GrabScreen().copy(Frame()) == whole; }));

    ChooseRegion();
    mDesktop.Xdotool({"key", "ctrl+i"});
    mDesktop.WaitForActiveWindow("^Notification$");
    mDesktop.Xdotool({"key", "Return"});
    const QPoint corner = Frame().topLeft();
    const auto isShaded = [&] { return mDesktop.GrabScreen().pixel(corner + QPoint(20, 20)) != whole.pixel(20, 20); };
    ASSERT_TRUE(Eventually(isShaded));

    mDesktop.Mouse(corner + QPoint(300, 250), {"mousedown", "1"});
    mDesktop.Mouse(corner + QPoint(20, 100), {"mouseup", "1"});
    EXPECT_EQ(SaveAs("region"), whole.copy({QPoint(21, 101), QPoint(299, 249)}));
}

} // namespace
