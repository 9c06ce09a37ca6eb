#include "ui/widgets/FontConfiguration.h"

#include "support/widgets/WidgetTest.h"

#include <QDialog>
#include <QLabel>

#include <atomic>
#include <chrono>

namespace {

using namespace std::chrono_literals;
using FontConfigurationTest = WidgetTest;

// Fonts that are added only once the test lets them, and a while after that, so that a wait that does not happen
// shows.
class HeldBackFonts {
public:
    std::function<void()> Job()
    {
        return [this] {
            while (!mMayAdd)
                std::this_thread::sleep_for(1ms);
            mAdded = true;
        };
    }

    void LetThemBeAddedSoon()
    {
        mLetter = std::jthread([this] {
            std::this_thread::sleep_for(100ms);
            mMayAdd = true;
        });
    }

    bool Added() const { return mAdded; }

private:
    std::atomic<bool> mMayAdd = false;
    std::atomic<bool> mAdded = false;
    std::jthread mLetter;
};

TEST_F(FontConfigurationTest, TextOutsideTheMainWindowWaitsForTheFonts)
{
    QWidget mainWindow;
    QLabel inMainWindow("rows", &mainWindow);
    const std::function<void(QWidget&)> steps[] = {
        [](QWidget&) { QDialog().ensurePolished(); },
        [](QWidget& window) { window.grab(); },
    };
    for (int index = 0; index < 2; ++index) {
        HeldBackFonts fonts;
        BackgroundFontInstaller installer;
        ASSERT_TRUE(installer.Begin(fonts.Job()));
        installer.Watch(mainWindow);
        inMainWindow.ensurePolished();
        mainWindow.show();
        EXPECT_FALSE(fonts.Added()) << "the main window's own widgets wait for the explicit call";

        fonts.LetThemBeAddedSoon();
        steps[index](mainWindow);
        EXPECT_TRUE(fonts.Added()) << index;
        mainWindow.hide();
    }
}

TEST_F(FontConfigurationTest, TheWaitIsExplicitToo)
{
    const QWidget mainWindow;
    HeldBackFonts fonts;
    BackgroundFontInstaller installer;
    ASSERT_TRUE(installer.Begin(fonts.Job()));
    installer.Watch(mainWindow);
    fonts.LetThemBeAddedSoon();
    installer.Finish();
    EXPECT_TRUE(fonts.Added());
    installer.Finish();
}

} // namespace
