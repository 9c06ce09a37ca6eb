#include "IntermediateFileText.h"

#include "core/annotations/Bookmark.h"
#include "core/annotations/ChannelMeasurement.h"
#include "core/annotations/TimingMarkerAnnotation.h"
#include "core/files/ApiClientSettings.h"
#include "support/app/WindowTest.h"
#include "support/platform/ScratchFolder.h"
#include "ui/analysis/data_export/ExportProgressDialog.h"

#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>

namespace {

class WindowFilesTest : public WindowTest {
protected:
    static std::string PathOf(const std::string& name) { return ScratchFolder() / name; }

    static std::string MakeFile(const std::string& name, const std::string& content)
    {
        WriteWholeFile(PathOf(name), content);
        return PathOf(name);
    }

    // Closes the message and returns its title.
    static QString TakeMessage()
    {
        QMessageBox* box = FindShownWindow<QMessageBox>();
        if (!box)
            return "no message";
        box->reject();
        return box->windowTitle();
    }

    static void Drop(VorskWindow& window, const std::string& path)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path)), QUrl::fromLocalFile("/second.vorskdata")});
        QDragEnterEvent enter({5, 5}, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&window, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop({5, 5}, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&window, &drop);
    }

    // Gives each modal dialog in turn the next answer: a name for a file dialog, a caption for a question. A save's
    // progress window asks nothing, and closes when the save has ended.
    static void RunAnswering(QStringList answers, const std::function<void()>& action)
    {
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || qobject_cast<ExportProgressDialog*>(dialog))
                return;
            const QString answer = answers.isEmpty() ? "" : answers.takeFirst();
            auto* question = qobject_cast<QMessageBox*>(dialog);
            if (answer.isEmpty() || (question != nullptr) != (answer == "Yes" || answer == "No")) {
                ADD_FAILURE() << "unexpected dialog: " << dialog->windowTitle().toStdString();
                dialog->reject();
            } else if (question) {
                question->button(answer == "Yes" ? QMessageBox::Yes : QMessageBox::No)->click();
            } else {
                dialog->findChild<QLineEdit*>("fileNameEdit")->setText(answer);
                dialog->accept();
            }
        });
        poll.start(1);
        action();
        EXPECT_TRUE(answers.isEmpty());
    }
};

TEST_F(WindowFilesTest, ASavedCaptureOpensInATabOfItsOwnAsItWasLeft)
{
    OpenWindow();
    const std::shared_ptr<Session> captured = Capture();
    const std::uint32_t removed = AddAnalyzer("Async Serial", {0});
    AddAnalyzer("I2C", {1, 2});
    captured->SetAnalyzerClientName(AddAnalyzer("Async Serial", {3}), "Console");
    Api().RemoveAnalyzer(removed);
    captured->AddComment({});
    captured->AddBookmark(10, 20);
    SetView(3.5, 1000);
    // Only the view knows where it is now.
    captured->SetPan({});
    ASSERT_TRUE(Window().SaveFile(PathOf("bus.vorskdata")).mSucceeded);

    for (const std::uint32_t id : {2, 3}) {
        ASSERT_TRUE(Window().OpenFile(PathOf("bus.vorskdata")).mSucceeded);
        Settle();
        const std::shared_ptr<Session> loaded = ShownSession();
        EXPECT_EQ(loaded->GetSessionId(), id);
        EXPECT_EQ(Window().GetSessions().GetCurrentTabId(), id);
        EXPECT_EQ(loaded->GetSessionName(), "bus.vorskdata");
        EXPECT_EQ(loaded->GetCaptureSettings(), captured->GetCaptureSettings());
        EXPECT_EQ(loaded->GetChannelSettings(), captured->GetChannelSettings());
        EXPECT_EQ(View().GetZoom(), Brelix::FixedPoint(3.5));
        EXPECT_EQ(View().GetPan(), Brelix::FixedPoint(1000));
        EXPECT_EQ(loaded->GetAnalyzerClientName(1), "I2C");
        EXPECT_EQ(loaded->GetAnalyzerClientName(2), "Console");
        EXPECT_EQ(loaded->GetBookmarks().at(0).second, 0);
        EXPECT_TRUE(loaded->GetComments().empty());
    }
    EXPECT_EQ(Window().GetSessions().GetCaptureTabSessionId(), captured->GetSessionId());
}

TEST_F(WindowFilesTest, TheMostExtremeViewsThatAFileMayHoldCanBeShown)
{
    constexpr std::int64_t kFar = std::int64_t{1} << 55;
    OpenWindow();
    OpenTab({.mSampleCount = 1000, .mSignals = {PeriodicSignal(10, 10, 50)}});
    ApiClientSettingsPc client;
    client.mChannelDisplaySettings[Ch(0)] = {.mLabel = "\xFF", .mMinimized = true, .mSizeScale = 1e300};
    client.mMetaDataSettings = {.mT1Active = true, .mT1Sample = UINT64_MAX};
    client.mBookmarkList = {{std::make_shared<Bookmark>(kFar, -kFar, ""), INT32_MIN}};
    client.mTimingMarkerList = {{std::make_shared<TimingMarkerAnnotation>(), INT32_MAX}};
    client.mTimingMarkerList[0].first->SetT1(kFar);
    client.mTimingMarkerList[0].first->SetT2(-kFar);
    client.mMeasurementList = {{std::make_shared<ChannelMeasurement>(), INT32_MAX}};
    client.mMeasurementList[0].first->SetSamples(kFar, 0, -kFar, Ch(0), true);

    for (const std::int64_t zoom : {INT64_MIN, 1L, INT64_MAX}) {
        for (const std::int64_t pan : {INT64_MIN, INT64_MAX}) {
            client.mZoom = Brelix::FixedPoint::FromRaw(zoom);
            client.mPan = Brelix::FixedPoint::FromRaw(pan);
            Api().SaveFile(PathOf("far.vorskdata"), client);
            ASSERT_TRUE(Window().OpenFile(PathOf("far.vorskdata")).mSucceeded);
            Settle();
            EXPECT_GT(View().GetZoom(), Brelix::FixedPoint());
            EXPECT_FALSE(Window().grab().isNull());
        }
    }
}

TEST_F(WindowFilesTest, FailuresAreReportedAndChangeNothing)
{
    OpenWindow();
    const auto expectFailure = [this](const FileResult& result, const char* title) {
        EXPECT_FALSE(result.mSucceeded) << title;
        EXPECT_EQ(TakeMessage(), "no message");
        Window().ShowFileMessage(result);
        EXPECT_EQ(TakeMessage(), title);
    };
    expectFailure(Window().SaveFile(PathOf("empty.vorskdata")), "File Save Error");

    OpenTab({.mSampleCount = 100, .mSignals = {{}}});
    ASSERT_TRUE(Window().SaveFile(PathOf("good.vorskdata")).mSucceeded);
    const std::string good = ReadWholeFile(PathOf("good.vorskdata"));
    expectFailure(Window().SaveFile(PathOf("nowhere/a.vorskdata")), "File Save Error");
    expectFailure(Window().OpenFile(MakeFile("cut.vorskdata", good.substr(0, 200))), "File Open Error");
    expectFailure(Window().OpenFile(MakeFile("a.brelix_intermediate", "Rate: fast")), "File Open Error");
    expectFailure(Window().OpenFile(MakeFile("a.vorsksettings", "")), "Vorsk Settings File");
    expectFailure(Window().OpenFile(MakeFile("a.vorsksession", "")), "");
    expectFailure(Window().OpenFile(MakeFile("a.VORSKDATA", good)), "no message");
    EXPECT_EQ(ShownSession()->GetSessionId(), 1u);

    Window().ShowTab(0);
    ASSERT_TRUE(Window().startSlot());
    expectFailure(Window().OpenFile(PathOf("good.vorskdata")), "File Open Error");
    expectFailure(Window().SaveFile(PathOf("early.vorskdata")), "File Save Error");
    WaitForCaptureToEnd();
    EXPECT_EQ(ShownSession()->GetSessionId(), 2u);
}

TEST_F(WindowFilesTest, AnImportedTabLivesLikeAnyOtherButHasNothingToSave)
{
    OpenWindow();
    ASSERT_TRUE(Window().OpenFile(MakeFile("old.brelix_intermediate", kIntermediateFileText)).mSucceeded);
    AddAnalyzer("I2C", {0, 1});
    Settle();
    Window().grab();
    EXPECT_EQ(ShownSession()->GetSessionPath(), PathOf("old.brelix_intermediate"));
    EXPECT_EQ(ShownSession()->GetChannelSettings().at(Ch(6)).mLabel, "Clock");
    EXPECT_FALSE(Window().CheckSamplesToExport().mSucceeded);
    Window().saveSessionSettingsAndDataSlot();
    EXPECT_EQ(TakeMessage(), "File Save Error");

    Window().ShowTab(0);
    ShowAndActivate(Window());
    EXPECT_EQ(Capture()->GetSessionId(), 2u);
    EXPECT_TRUE(Window().CheckSamplesToExport().mSucceeded);
    ClickTab(1);
    EXPECT_EQ(Api().GetActiveSessionId(), 1u);
}

TEST_F(WindowFilesTest, ADroppedFileIsOpenedFromTheEventLoop)
{
    const std::string path = MakeFile("dröp.brelix_intermediate", kIntermediateFileText);
    OpenWindow();
    Drop(Window(), path);
    EXPECT_EQ(ShownSession(), nullptr);
    ASSERT_TRUE(RunUntil([this] { return ShownSession() != nullptr; }));
    EXPECT_EQ(ShownSession()->GetSessionName(), "dröp.brelix_intermediate");
}

TEST_F(WindowFilesTest, AFileIsRefusedBeforeTheFirstDeviceReport)
{
    VorskWindow window(DataFacade::DeviceSearch::DemonstrationOnly);
    EXPECT_FALSE(window.OpenFile(MakeFile("a.brelix_intermediate", kIntermediateFileText)).mSucceeded);
    EXPECT_FALSE(window.SaveFile(PathOf("a.vorskdata")).mSucceeded);
}

TEST_F(WindowFilesTest, TheDialogsAskAboutTheFinalNameAndFollowTheLastFolder)
{
    OpenWindow();
    RunAnswering({}, [this] { Window().saveSessionSettingsAndDataSlot(); });

    OpenTab({.mSampleCount = 100, .mSignals = {{}}});
    MakeFile("kept.vorskdata", "precious");
    MakeFile("run.VORSKDATA.vorskdata", "stale");
    RunAnswering({PathOf("kept").c_str(), "No", PathOf("run.VORSKDATA").c_str(), "Yes"},
                 [this] { Window().saveSessionSettingsAndDataSlot(); });
    EXPECT_EQ(ReadWholeFile(PathOf("kept.vorskdata")), "precious");

    std::filesystem::create_directory(PathOf("moved"));
    std::filesystem::rename(PathOf("run.VORSKDATA.vorskdata"), PathOf("moved/run.vorskdata"));
    RunAnswering({"moved/run.vorskdata"}, [this] { Window().openSessionSlot(); });
    EXPECT_EQ(ShownSession()->GetSessionName(), "run.vorskdata");
    EXPECT_EQ(Settings::GetInstance().GetDefaultSaveAsFilePath("x"), PathOf("moved/x"));
}

TEST_F(WindowFilesTest, ACaptureIsSavedThoughItsDeviceChangesUnderTheDialog)
{
    OpenWindow();
    const std::shared_ptr<Session> captured = Capture();
    QTimer::singleShot(0, [this] { Window().ActiveDeviceChanged(); });
    RunAnswering({PathOf("rare").c_str()}, [this] { Window().saveSessionSettingsAndDataSlot(); });
    EXPECT_EQ(Window().GetSessions().GetCurrentTabId(), captured->GetSessionId());
    EXPECT_TRUE(Window().OpenFile(PathOf("rare.vorskdata")).mSucceeded);
}

TEST_F(WindowFilesTest, ACaptureReplacedWhileItsNameIsChosenIsNotSavedAndSaysSo)
{
    OpenWindow();
    Capture();
    // A script's next capture can start in the moment between the choice of a name and the end of the dialog.
    QTimer::singleShot(0, [this] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(PathOf("gone").c_str());
        static_cast<QDialog*>(dialog)->accept();
        ASSERT_TRUE(Window().startSlot());
        Api().StopCapture();
        WaitForCaptureToEnd();
    });
    Window().saveSessionSettingsAndDataSlot();
    EXPECT_EQ(TakeMessage(), "File Save Error");
    EXPECT_FALSE(std::filesystem::exists(PathOf("gone.vorskdata")));
}

TEST_F(WindowFilesTest, TheLongestCaptureStoppedAtOnceCanBeSavedAndOpened)
{
    Settings::GetInstance().SetSampleTime(3e11, 1.0);
    OpenWindow();
    ASSERT_TRUE(Window().startSlot());
    Api().StopCapture();
    WaitForCaptureToEnd();
    ASSERT_TRUE(Window().SaveFile(PathOf("brief.vorskdata")).mSucceeded);
    ASSERT_TRUE(Window().OpenFile(PathOf("brief.vorskdata")).mSucceeded);
    Settle();
    Window().grab();
}

} // namespace
