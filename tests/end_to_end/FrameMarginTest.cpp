#include "art/Palette.h"
#include "foundation/settings/Settings.h"
#include "support/end_to_end/VirtualDesktop.h"
#include "support/platform/Eventually.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <optional>

namespace {

// The frame's resize margin on the right begins this far left of the window's last column.
constexpr int kMargin = 8;

// The real program under a real X server, 1,900 pixels wide, with more analyzers than their folder shows, so that the
// side bar's scroll bar stands at the window's right edge.
class FrameMarginOnADesktop : public testing::Test {
protected:
    void SetUp() override
    {
        Settings& settings = Settings::GetInstance();
        settings.SetAllowInternetAccess(false);
        settings.SetWindowGeometry({.mX = 0, .mY = 0, .mWidth = 1900, .mHeight = 1000});
        std::vector<SavedAnalyzer> analyzers;
        for (int channel = 0; channel < 8; ++channel) {
            analyzers.push_back({.mPluginName = "Async Serial",
                                 .mSettingsText = "data=" + std::to_string(channel) + "@1;rate=115200;",
                                 .mClientName = ""});
        }
        settings.SetSavedAnalyzers(analyzers);
        settings.Save();

        mProgram.setProcessEnvironment(mDesktop.GetEnvironment());
        mProgram.start(QCoreApplication::applicationDirPath() + "/vorsk", {});
        mWindow = mDesktop.WaitForActiveWindow("^Brelix Vorsk");
        ASSERT_TRUE(Eventually([this] { return FindThumb().has_value(); }));
    }

    void TearDown() override
    {
        mProgram.kill();
        mProgram.waitForFinished();
    }

    QRect Frame() const { return mDesktop.GetGeometry(mWindow); }

    void Drag(QPoint from, QPoint by) const
    {
        mDesktop.Mouse(from, {"mousedown", "1"});
        mDesktop.Mouse(from + by / 2);
        mDesktop.Mouse(from + by, {"mouseup", "1"});
    }

    // The slider of the scroll bar in the side bar's last columns, below the title bar's buttons and above the search
    // folder's, as the screen shows it.
    std::optional<QRect> FindThumb() const
    {
        const QRect frame = Frame();
        if (frame.width() != 1900 || frame.height() < 400)
            return std::nullopt;
        const QImage screen = mDesktop.GrabScreen();
        QRect thumb;
        for (int x = frame.right() - 12; x <= frame.right(); ++x) {
            for (int y = frame.top() + 40; y < frame.center().y(); ++y) {
                const QColor color = screen.pixelColor(x, y);
                if (color == Palette::Slider || color == Palette::SliderHover)
                    thumb |= QRect(x, y, 1, 1);
            }
        }
        return thumb.isEmpty() ? std::nullopt : std::optional(thumb);
    }

    VirtualDesktop mDesktop{{1920, 1080}};
    QProcess mProgram;
    QString mWindow;
};

TEST_F(FrameMarginOnADesktop, TheThumbAtTheRightEdgeScrollsAndTheMarginBesideItResizes)
{
    const QRect frame = Frame();
    const QRect thumb = *FindThumb();
    const int marginStart = frame.right() - kMargin;
    ASSERT_GE(thumb.right(), marginStart)
        << "the thumb lies outside the margin, from " << thumb.left() << " to " << thumb.right();

    Drag({marginStart, thumb.top() + 5}, {0, 40});
    EXPECT_TRUE(Eventually([&] {
        const std::optional<QRect> moved = FindThumb();
        return moved && moved->top() > thumb.top();
    }));
    EXPECT_EQ(Frame(), frame);

    // The scroll bar's track does nothing when pressed, so the margin there is the frame's. The edge follows the mouse.
    const QPoint onTheTrack(frame.right() - 1, thumb.center().y());
    Drag(onTheTrack, {-100, 0});
    EXPECT_TRUE(Eventually([&] { return Frame().right() == onTheTrack.x() - 100 - 1; })) << Frame().width();
}

} // namespace
