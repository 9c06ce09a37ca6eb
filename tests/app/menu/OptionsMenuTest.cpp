#include "foundation/Environment.h"
#include "foundation/VorskDebug.h"
#include "support/app/MenuTest.h"
#include "support/platform/ScratchFolder.h"
#include "ui/widgets/MenuPopover.h"
#include "ui/widgets/VorskStretchableButton.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <gmock/gmock.h>

namespace {

using OptionsMenuTest = MenuTest;

TEST_F(OptionsMenuTest, EachRowAndItsShortcutOpenTheSameDialog)
{
    OpenWindow();
    Capture();
    const struct {
        const char* row;
        Qt::Key key;
        const char* title;
    } cases[] = {{"Open session", Qt::Key_O, "Open Vorsk Settings/Data"},
                 {"Save capture", Qt::Key_S, "Save Vorsk Settings & Data"},
                 {"Export data", Qt::Key_E, "Data Export"},
                 {"Save screenshot", Qt::Key_I, "Save File"}};
    for (const auto& [row, key, title] : cases) {
        std::vector<std::string> titles;
        const auto noteAndClose = [&titles](QWidget& dialog) {
            EXPECT_EQ(FindShownWindow<MenuPopover>(), nullptr);
            titles.push_back(dialog.windowTitle().toStdString());
            dialog.close();
        };
        WhenModalOpens(noteAndClose);
        Choose(row);

        for (const bool withMenuOpen : {false, true}) {
            ShowAndActivate(Window());
            if (withMenuOpen)
                OpenMenu();
            WhenModalOpens(noteAndClose);
            TypeKey(key, Qt::ControlModifier);
        }
        ASSERT_THAT(titles, testing::ElementsAre(title, title, title));
    }
}

TEST_F(OptionsMenuTest, SavingAndExportingNeedACapture)
{
    OpenWindow();
    TypeKey(Qt::Key_S, Qt::ControlModifier);
    TypeKey(Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    OpenMenu();
    EXPECT_FALSE(Entry("Save capture").isEnabled());
    EXPECT_FALSE(Entry("Export data").isEnabled());

    // Showing another session closes the menu, whose rows would be out of date.
    OpenTab({.mSampleRateHz = 1000, .mSampleCount = 100, .mSignals = {{}}});
    EXPECT_EQ(FindShownWindow<MenuPopover>(), nullptr);
    OpenMenu();
    EXPECT_TRUE(Entry("Save capture").isEnabled());
    EXPECT_TRUE(Entry("Export data").isEnabled());
}

TEST_F(OptionsMenuTest, TheRadixFollowsKeysAndSegmentsAndTheSegmentsFollowIt)
{
    OpenWindow();
    const struct {
        const char* segment;
        Qt::Key key;
        Qt::KeyboardModifiers shift;
        DisplayBase base;
    } cases[] = {{"Bin", Qt::Key_B, {}, DisplayBase::Binary},
                 {"Dec", Qt::Key_D, {}, DisplayBase::Decimal},
                 {"Hex", Qt::Key_H, {}, DisplayBase::Hexadecimal},
                 {"Ascii &", Qt::Key_A, Qt::ShiftModifier, DisplayBase::AsciiHex},
                 {"Ascii", Qt::Key_A, {}, DisplayBase::Ascii}};
    Settings& settings = Settings::GetInstance();
    settings.SetDisplayBase(DisplayBase::Decimal);
    OpenMenu();
    EXPECT_TRUE(Entry("Dec").IsSelected());

    for (const auto& [segment, key, shift, base] : cases) {
        TypeKey(key, Qt::ControlModifier | shift);
        EXPECT_EQ(settings.GetDisplayBase(), base) << segment;
        EXPECT_TRUE(Entry(segment).IsSelected()) << segment;
    }
    for (const auto& [segment, key, shift, base] : cases) {
        Click(Entry(segment));
        EXPECT_EQ(settings.GetDisplayBase(), base) << segment;
    }
}

TEST_F(OptionsMenuTest, TheWebEntriesOpenTheMakersPages)
{
    mAddresses.mDownloadPage = QUrl("https://example.com/download");
    mAddresses.mGuide = QUrl("https://example.com/guide");
    mAddresses.mContactPage = QUrl("https://example.com/contact");
    OpenWindow();

    Choose(QString::fromStdString("Check for updates ( This is version " + VorskDebug::GetVersionString() + " )"));
    Choose("User's guide");
    Choose("Give feedback");
    EXPECT_EQ(mBrowser.mOpened, (QList{mAddresses.mDownloadPage, mAddresses.mGuide, mAddresses.mContactPage}));
}

QString NoBrowserNotice(const QString& pageName, const QString& address)
{
    return "No web browser could be started for the " + pageName + ".\nYou can open it yourself at:\n" + address;
}

TEST_F(OptionsMenuTest, WithoutABrowserTheWebEntriesGiveTheirAddresses)
{
    mAddresses.mDownloadPage = QUrl("https://example.com/download");
    mAddresses.mGuide = QUrl("https://example.com/guide");
    mAddresses.mContactPage = QUrl("https://example.com/contact");
    OpenWindow();
    mBrowser.Remove();

    const struct {
        const char* entry;
        const char* pageName;
        QUrl address;
    } cases[] = {{"Check for updates", "download page", mAddresses.mDownloadPage},
                 {"User's guide", "user's guide", mAddresses.mGuide},
                 {"Give feedback", "contact page", mAddresses.mContactPage}};
    for (const auto& [entry, pageName, address] : cases) {
        Choose(entry);
        EXPECT_EQ(CloseNotice(), NoBrowserNotice(pageName, address.toString()));
    }
}

TEST_F(OptionsMenuTest, WithoutABrowserTheOwnGuideGivesItsPath)
{
    OpenWindow();
    mBrowser.Remove();
    Choose("User's guide");
    EXPECT_EQ(CloseNotice(), NoBrowserNotice("user's guide",
                                             Environment::Instance().GetExecutablePath().filePath("Guide/index.html")));
}

TEST_F(OptionsMenuTest, WithoutAddressesTheEntriesSaySoAndTheOwnGuideOpensWithAllItsLinks)
{
    OpenWindow();
    Choose("Check for updates");
    EXPECT_TRUE(CloseNotice().contains("no address for the download page"));
    Choose("Give feedback");
    EXPECT_TRUE(CloseNotice().contains("no address for the contact page"));

    Choose("User's guide");
    ASSERT_EQ(mBrowser.mOpened.size(), 1);
    const QUrl guide = mBrowser.mOpened.front();
    const auto read = [](const QUrl& page) {
        return QString::fromStdString(ReadWholeFile(page.toLocalFile().toStdString()));
    };
    EXPECT_TRUE(read(guide).contains("<title>Vorsk user's guide</title>"));
    for (const QString& name : QFileInfo(guide.toLocalFile()).dir().entryList(QDir::Files)) {
        const QUrl page = guide.resolved(name);
        for (const QRegularExpressionMatch& link : QRegularExpression("href=\"([^\":]*)\"").globalMatch(read(page))) {
            const QUrl target = page.resolved(link.captured(1));
            EXPECT_TRUE(read(target).contains(target.hasFragment() ? "id=\"" + target.fragment() + '"' : "<h1>"))
                << name.toStdString() << " links to " << link.captured(1).toStdString();
        }
    }
}

} // namespace
