#include "foundation/Environment.h"
#include "support/app/MenuTest.h"
#include "support/platform/ScratchFolder.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

enum Page { CapturePage, InteractionPage, AestheticsPage, DeveloperPage };

QWidget& ShowPage(QWidget& dialog, Page page)
{
    QTabWidget& pages = *dialog.findChild<QTabWidget*>();
    pages.setCurrentIndex(page);
    Settle();
    return *pages.currentWidget();
}

QLineEdit& PortField(QWidget& dialog)
{
    return *ShowPage(dialog, DeveloperPage).findChildren<QLineEdit*>().back();
}

void ChangeEverything(QWidget& dialog)
{
    ShowPage(dialog, CapturePage).findChild<QComboBox*>()->setCurrentText("1000M samples");
    ClickButton(dialog, "Enable longer captures (up to 1 T samples)");
    ClickButton(dialog, "Enable Protocol Search");
    ShowPage(dialog, InteractionPage);
    ClickButton(dialog, "Allow (updates a menu item)");
    ClickButton(dialog, "No");
    ClickButton(dialog, "Keep exactly the same position as before (if possible)");
    ShowPage(dialog, AestheticsPage).findChild<QComboBox*>()->setCurrentText("Dim");
    ShowPage(dialog, DeveloperPage).findChild<QLineEdit*>()->setText("/opt/décodeurs");
    PortField(dialog).setText("65535");
}

bool IsListening(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected();
}

class PreferencesTest : public MenuTest {
protected:
    void Edit(const std::function<void(QWidget&)>& change, const QString& button)
    {
        WhenModalOpens([&](QWidget& dialog) {
            change(dialog);
            ClickButton(dialog, button);
        });
        Choose("Preferences");
    }

    void SetServer(const QString& port, bool toggle)
    {
        const auto change = [&](QWidget& dialog) {
            PortField(dialog).setText(port);
            if (toggle)
                ClickButton(dialog, "Enable scripting socket server");
        };
        Edit(change, "Save");
    }

    static std::string ReadSettingsFile()
    {
        return ReadWholeFile(Environment::Instance().GetSavedDataPath().filePath("settings.xml").toStdString());
    }
};

TEST_F(PreferencesTest, CancelChangesNothingAndSaveKeepsEveryControl)
{
    OpenWindow();
    Settings::GetInstance().Save();
    const std::string before = ReadSettingsFile();
    Edit(ChangeEverything, "Cancel");
    Settings::GetInstance().Save();
    EXPECT_EQ(ReadSettingsFile(), before);

    Edit([](QWidget& dialog) { EXPECT_EQ(dialog.findChild<QTabWidget*>()->currentIndex(), DeveloperPage); }, "Cancel");
    Edit(ChangeEverything, "Save");
    const std::string saved = ReadSettingsFile();
    EXPECT_NE(saved, before);
    // Which shows that each control is filled from the setting that it writes.
    Edit([](QWidget&) {}, "Save");
    EXPECT_EQ(ReadSettingsFile(), saved);

    const Settings& settings = Settings::GetInstance();
    EXPECT_EQ(settings.GetCapturePreTriggerBufferSize(), 1'000'000'000u);
    EXPECT_TRUE(settings.GetEnableLargeNumSamples());
    EXPECT_FALSE(settings.GetEnableProtocolSearch());
    EXPECT_TRUE(settings.GetAllowInternetAccess());
    EXPECT_FALSE(settings.GetAnimateZoom());
    EXPECT_EQ(settings.GetPostCaptureViewBehavior(), PostCaptureViewBehavior::PreviousView);
    EXPECT_TRUE(settings.GetUseAeroGlass());
    EXPECT_EQ(settings.GetVorsk16LedBehavior(), LedBehavior::Dim);
    EXPECT_EQ(settings.GetDeveloperAnalyzerFolder(), "/opt/décodeurs");
    EXPECT_EQ(settings.GetTcpSocketServerPort(), 65535u);
}

TEST_F(PreferencesTest, ABufferSizeThatIsNotOnOfferBecomesTheDefault)
{
    Settings::GetInstance().SetCapturePreTriggerBufferSize(123);
    OpenWindow();
    Edit([](QWidget&) {}, "Save");
    EXPECT_EQ(Settings::GetInstance().GetCapturePreTriggerBufferSize(), 10'000'000u);
}

TEST_F(PreferencesTest, BrowsingTakesAChosenFolderAndACancelledChoiceKeepsIt)
{
    OpenWindow();
    const auto browseTwice = [](QWidget& dialog) {
        ShowPage(dialog, DeveloperPage);
        for (const bool choose : {true, false}) {
            // WhenModalOpens would find the preferences themselves.
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [choose] {
                if (QDialog* chooser = FindShownWindow<QFileDialog>()) {
                    chooser->findChild<QLineEdit*>("fileNameEdit")->setText(choose ? ScratchFolder().c_str() : "/");
                    choose ? chooser->accept() : chooser->reject();
                }
            });
            poll.start(1);
            ClickButton(dialog, "Browse");
        }
    };
    Edit(browseTwice, "Save");
    EXPECT_EQ(Settings::GetInstance().GetDeveloperAnalyzerFolder(), ScratchFolder().string());
}

TEST_F(PreferencesTest, TheServerStartsMovesAndStopsEvenWithoutAPort)
{
    QTcpServer placeholders[2];
    for (QTcpServer& placeholder : placeholders)
        ASSERT_TRUE(placeholder.listen());
    const quint16 first = placeholders[0].serverPort();
    const quint16 second = placeholders[1].serverPort();
    OpenWindow();

    for (const char* noPort : {"", "0", "65536", "1,024"}) {
        SetServer(noPort, true);
        EXPECT_FALSE(Settings::GetInstance().GetEnableSocketServer()) << noPort;
        EXPECT_EQ(Settings::GetInstance().GetTcpSocketServerPort(), 10429u) << noPort;
    }

    placeholders[0].close();
    SetServer(QString::number(first), true);
    EXPECT_TRUE(IsListening(first));

    placeholders[1].close();
    SetServer(QString::number(second), false);
    EXPECT_FALSE(IsListening(first));
    EXPECT_TRUE(IsListening(second));

    SetServer("", true);
    EXPECT_FALSE(IsListening(second));
    EXPECT_EQ(Settings::GetInstance().GetTcpSocketServerPort(), second);
}

} // namespace
