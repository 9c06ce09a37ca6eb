#include "app/screenshot/MarqueeSurface.h"
#include "art/Palette.h"
#include "support/app/CautiousUser.h"
#include "support/app/MenuTest.h"
#include "support/platform/ScratchFolder.h"
#include "ui/waveform/graph/DigitalGraph.h"
#include "ui/widgets/Popover.h"

#include <QClipboard>
#include <QFileDialog>
#include <QImageReader>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <gmock/gmock.h>

namespace {

class ScreenshotsTest : public MenuTest {
protected:
    void SetUp() override
    {
        Settings::GetInstance().SetDefaultSaveAsPath(ScratchFolder());
        OpenWindow();
    }

    void ChooseRegionToClipboard()
    {
        Choose("Region");
        Choose("Clipboard");
    }

    MarqueeSurface& Surface() const { return *Window().findChild<MarqueeSurface*>(); }

    // Drags on a new surface, and returns what reached the clipboard.
    QImage Select(QPoint from, QPoint to)
    {
        QApplication::clipboard()->clear();
        Choose("Save screenshot");
        PressMouse(Surface(), from);
        MoveMouse(Surface(), to);
        ReleaseMouse(Surface(), to);
        EXPECT_FALSE(Surface().isVisible());
        return QApplication::clipboard()->image();
    }

    QImage Expected(const QRect& area) const
    {
        return Snapshot(Window()).copy(area).convertToFormat(QImage::Format_RGB32);
    }

    // Returns the filter that the dialog offered first.
    std::string SaveAs(const QString& name)
    {
        std::string firstFilter;
        WhenModalOpens([&](QWidget& dialog) {
            auto& files = dynamic_cast<QFileDialog&>(dialog);
            firstFilter = files.nameFilters().front().toStdString();
            files.findChild<QLineEdit*>("fileNameEdit")->setText(name);
            static_cast<QDialog&>(files).accept();
        });
        Choose("Save screenshot");
        return firstFilter;
    }
};

TEST_F(ScreenshotsTest, ARegionIsWhatLiesInsideTheOutlineWhicheverWayItIsDragged)
{
    Capture();
    Settings::GetInstance().SetDontShowScreenshotRegionMessageBox(true);
    ChooseRegionToClipboard();

    const QImage picture = Select({250, 60}, {400, 200});
    EXPECT_EQ(picture, Expected({QPoint(251, 61), QPoint(399, 199)}));
    EXPECT_EQ(Select({400, 60}, {250, 200}), picture);
    EXPECT_EQ(Select({400, 200}, {250, 60}), picture);
    EXPECT_EQ(Select({100, 100}, {5000, -50}).size(), QSize(Window().width() - 102, 98));
    EXPECT_TRUE(Select({100, 100}, {101, 200}).isNull());
}

TEST_F(ScreenshotsTest, AnOpenPopoverIsInThePictureButTheMenuIsNot)
{
    Choose("Clipboard");
    TypeKey(Qt::Key_I, Qt::ControlModifier);
    const QImage plain = QApplication::clipboard()->image();
    EXPECT_EQ(plain, Expected(Window().rect()));

    Popover popover(Row(1).mGraph, PinSide::Top, PinPosition::Middle);
    popover.setFixedSize(100, 80);
    ShowAndActivate(popover);
    TypeKey(Qt::Key_I, Qt::ControlModifier);
    const QImage picture = QApplication::clipboard()->image();
    const QRect area(Window().mapFromGlobal(popover.pos()), popover.size());
    EXPECT_EQ(picture.pixelColor(area.bottomRight() - QPoint(5, 5)), Palette::Paper);
    EXPECT_EQ(picture.pixel(area.topLeft()), plain.pixel(area.topLeft())) << "beside the pin";
}

TEST_F(ScreenshotsTest, EscapeEndsASelectionAndAnotherButtonOnlyItsDrag)
{
    Settings::GetInstance().SetDontShowScreenshotRegionMessageBox(true);
    ChooseRegionToClipboard();
    Choose("Save screenshot");
    ShowAndActivate(Window());

    PressMouse(Surface(), QPoint(50, 60));
    Click(Surface(), QPoint(200, 200), Qt::RightButton);
    ReleaseMouse(Surface(), QPoint(200, 200));
    EXPECT_TRUE(Surface().isVisible());

    PressMouse(Surface(), QPoint(50, 60));
    TypeKey(Qt::Key_Escape);
    ReleaseMouse(Surface(), QPoint(200, 200));
    EXPECT_FALSE(Surface().isVisible());
    EXPECT_TRUE(QApplication::clipboard()->image().isNull());
}

TEST_F(ScreenshotsTest, TheHintGoesOnOnlyWithOkAndRemembersItsCheckBoxEitherWay)
{
    ChooseRegionToClipboard();
    WhenModalOpens([](QWidget& hint) { ClickButton(hint, "Ok"); });
    EXPECT_FALSE(Select({50, 60}, {90, 90}).isNull());

    WhenModalOpens([](QWidget& hint) {
        ClickButton(hint, "Gotcha. (Don't show again)");
        hint.close();
    });
    Choose("Save screenshot");
    EXPECT_FALSE(Surface().isVisible());

    CloseWindow();
    EXPECT_TRUE(Settings::GetInstance().GetDontShowScreenshotRegionMessageBox());
}

TEST_F(ScreenshotsTest, TheNameDecidesTheFormatWhichIsThenOfferedFirst)
{
    const auto path = [](const char* name) { return QString::fromStdString(ScratchFolder() / name); };
    EXPECT_EQ(SaveAs("a.jpeg"), "PNG (*.png)");
    EXPECT_EQ(SaveAs("b.gif"), "JPEG (*.jpg)");
    EXPECT_EQ(SaveAs("c.PNG"), "PNG (*.png)");

    EXPECT_THAT(FileNamesIn(ScratchFolder()), testing::ElementsAre("a.jpeg", "b.gif.png", "c.PNG"));
    EXPECT_EQ(QImageReader::imageFormat(path("a.jpeg")), "jpeg");
    EXPECT_EQ(QImageReader::imageFormat(path("b.gif.png")), "png");
    EXPECT_EQ(QImage(path("c.PNG")).size(), Window().size());
}

// The question must name the file that would be replaced, which is the one with the ending added.
TEST_F(ScreenshotsTest, ReplacingAFileIsAskedAboutUnderItsCompletedName)
{
    WriteWholeFile(ScratchFolder() / "b.png", "earlier");
    const CautiousUser user({"b", "c"});
    Choose("Save screenshot");

    EXPECT_TRUE(user.GetQuestion().startsWith("b.png already exists.")) << user.GetQuestion().toStdString();
    EXPECT_EQ(ReadWholeFile(ScratchFolder() / "b.png"), "earlier");
    EXPECT_EQ(QImageReader::imageFormat(QString::fromStdString(ScratchFolder() / "c.png")), "png");
}

TEST_F(ScreenshotsTest, AFileThatCannotBeWrittenIsReported)
{
    SaveAs("/proc/screenshot.jpg");
    EXPECT_THAT(CloseNotice().toStdString(), testing::HasSubstr("could not be saved to\n/proc/screenshot.jpg"));
    EXPECT_TRUE(Settings::GetInstance().GetUsePngByDefault());
}

} // namespace
