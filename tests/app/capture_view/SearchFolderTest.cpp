#include "core/annotations/TimingMarkerAnnotation.h"
#include "core/search/SearchDB.h"
#include "support/app/WindowTest.h"
#include "support/core/GivenFrames.h"
#include "support/platform/ScratchFolder.h"
#include "ui/analysis/search/IndexingLabel.h"
#include "ui/analysis/search/ProtocolSearch.h"
#include "ui/analysis/search/ProtocolSearchResultView.h"
#include "ui/analysis/search/SearchBetweenTimingMarkersDialog.h"
#include "ui/analysis/search/SearchSettingsMenu.h"
#include "ui/waveform/sidebar/SidebarScrollbar.h"
#include "ui/waveform/tabs/Tab.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QWheelEvent>

namespace {

class SearchFolderTest : public WindowTest {
protected:
    SearchFolderTest() { Settings::GetInstance().SetDisplayBase(DisplayBase::Hexadecimal); }

    std::shared_ptr<Session> OpenFrames(std::uint64_t count)
    {
        const std::shared_ptr<Session> session = OpenTab(QuietCapture());
        Window().resize(900, 600);
        AddFrames(CountingFrames(count));
        WaitForCount(static_cast<int>(count));
        return session;
    }

    void AddFrames(const std::vector<Frame>& frames, const FrameGate* gate = nullptr)
    {
        AddAnalyzerOfFrames(Api(), frames, gate);
        Display().UpdateProtocolSearchAnalyzers();
    }

    ProtocolSearch& Folder() const { return *Display().findChild<ProtocolSearch*>(); }
    ProtocolSearchResultView& List() const { return *Folder().findChild<ProtocolSearchResultView*>(); }
    QLineEdit& Box() const { return *Folder().findChild<QLineEdit*>(); }
    // The menu is made when the button is first pressed.
    SearchSettingsMenu& Menu() const
    {
        if (!Folder().findChild<SearchSettingsMenu*>()) {
            OpenMenu();
            Folder().findChild<SearchSettingsMenu*>()->close();
        }
        return *Folder().findChild<SearchSettingsMenu*>();
    }

    void WaitForCount(int count)
    {
        ASSERT_TRUE(RunUntil([&] { return List().GetResultCount() == count; }))
            << List().GetResultCount() << " matches, not " << count;
    }

    void SearchFor(const char* text, int count)
    {
        ShowAndActivate(Window());
        Click(Box());
        Box().selectAll();
        TypeText(text);
        WaitForCount(count);
    }

    void OpenMenu() const { Click(*Folder().findChild<QWidget*>("SearchSettingsButton")); }

    void Choose(QAction* action)
    {
        OpenMenu();
        ASSERT_TRUE(Menu().isVisible());
        ASSERT_TRUE(action->isEnabled());
        Menu().close();
        action->trigger();
    }

    // Returns the entry that the dialog offered.
    QString ChooseMarkers(int entry, const QString& button = "Search")
    {
        Choose(Menu().GetMarkersAction());
        auto& dialog = *FindShownWindow<SearchBetweenTimingMarkersDialog>();
        auto& box = *dialog.findChild<QComboBox*>();
        const QString offered = box.currentText();
        box.setCurrentIndex(entry);
        Settle();
        ClickButton(dialog, button);
        Settle();
        return offered;
    }

    void TurnWheel(int delta)
    {
        QWheelEvent event({}, {}, {}, {0, delta}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&Folder(), &event);
    }
};

TEST_F(SearchFolderTest, TypingFiltersAndAClickJumpsToTheFrame)
{
    OpenWindow();
    EXPECT_FALSE(Box().hasFocus());
    const std::shared_ptr<Session> session = OpenFrames(5120);
    SetView(0.1, 0);

    SearchFor("0x41", 20);
    EXPECT_EQ(List().GetPage().at(2).mText, "0x41 on 2");
    const QImage unmarked = Snapshot(List());
    Click(List(), List().GetLineRect(2).center());
    EXPECT_EQ(session->GetAnalyzerSearchSelectedFrame(), 577u);
    EXPECT_FALSE(Box().hasFocus()) << "the navigation keys would go on being typed";
    MoveMouse(Box());
    EXPECT_NE(Snapshot(List()), unmarked);
    EXPECT_TRUE(RunUntil([&] {
        std::int64_t first = 0, last = 0;
        View().GetVisibleRange(first, last);
        return !View().IsAnimating() && first <= 5770 && last >= 5774;
    }));

    // A line without a match does nothing.
    SearchFor("0x41 on 5", 0);
    Click(List(), List().GetLineRect(0).center());
    EXPECT_EQ(session->GetAnalyzerSearchSelectedFrame(), 577u);
}

TEST_F(SearchFolderTest, ScrollingReachesBothEndsAndATabComesBackAsItWasLeft)
{
    OpenWindow();
    const std::shared_ptr<Session> first = OpenFrames(2560);
    SearchFor("0x4", 160);
    TurnWheel(120);
    EXPECT_EQ(List().GetFirstLine(), 0);
    TurnWheel(-360);
    EXPECT_EQ(List().GetPage().front().mText, "0x41 on 2");

    const QWidget& bar = *List().findChild<SidebarScrollbar*>();
    PressMouse(bar, QPoint(8, 8));
    MoveMouse(bar, QPoint(8, bar.height() - 1));
    ReleaseMouse(bar, QPoint(8, bar.height() - 1));
    TurnWheel(-120);
    const int lastPage = List().GetFirstLine();
    const int lines = static_cast<int>(List().GetPage().size());
    EXPECT_EQ(lastPage + lines, 160);
    EXPECT_TRUE(List().rect().contains(List().GetLineRect(lines - 1)));
    EXPECT_FALSE(List().rect().contains(List().GetLineRect(lines)));

    OpenFrames(7);
    EXPECT_EQ(Box().text(), "");
    ClickTab(first->GetSessionId());
    Settle();
    EXPECT_EQ(Box().text(), "0x4");
    EXPECT_EQ(List().GetResultCount(), 160);
    EXPECT_EQ(List().GetFirstLine(), lastPage);

    ClickTab(kCaptureTabId);
    EXPECT_EQ(Box().text(), "");
    EXPECT_TRUE(List().GetPage().empty());
}

TEST_F(SearchFolderTest, ListFollowsTheDecodeTheMenuAndTheBase)
{
    OpenWindow();
    const std::shared_ptr<Session> session = OpenFrames(256);
    FrameGate gate;
    AddFrames(CountingFrames(512, 5), &gate);
    gate.LetThrough(256);
    SearchFor("0x41", 2);
    EXPECT_FALSE(Menu().GetExportAction()->isEnabled());

    gate.Open();
    Display().UpdateProtocolSearchAnalyzers();
    WaitForCount(3);
    EXPECT_EQ(Box().text(), "0x41");
    EXPECT_TRUE(RunUntil([&] { return Menu().GetExportAction()->isEnabled(); }));

    const QList<QAction*> actions = Menu().findChildren<QAction*>();
    Choose(actions.back());
    WaitForCount(256);
    EXPECT_EQ(Box().text(), "");

    // The marks are those of the tab.
    OpenFrames(7);
    ClickTab(session->GetSessionId());
    Settle();
    EXPECT_EQ(Menu().GetCheckedAnalyzers(), std::vector<std::uint32_t>{1});

    Api().SetAnalyzerDisplayBase(1, DisplayBase::Binary, false);
    Display().UpdateProtocolSearchAnalyzers();
    WaitForCount(256);
    EXPECT_EQ(List().GetPage().front().mText, "0b00000000 on 2");

    Choose(Menu().findChildren<QAction*>().at(2));
    WaitForCount(0);
    EXPECT_FALSE(Menu().GetExportAction()->isEnabled());
}

TEST_F(SearchFolderTest, MarkersRestrictTheirOwnCaptureUntilTheyAreGone)
{
    OpenWindow();
    const std::shared_ptr<Session> session = OpenFrames(100);
    session->AddTimingMarkerPair()->SetT1(500);
    const std::shared_ptr<TimingMarkerAnnotation> pair = session->AddTimingMarkerPair();
    pair->SetT1(90);
    pair->SetT2(0);
    pair->SetT1Name("<b>");
    pair->SetT2Name("B");

    EXPECT_EQ(ChooseMarkers(2), "");
    WaitForCount(10);
    EXPECT_EQ(ChooseMarkers(0, "Cancel"), "Timing Marker: <b> - B");
    OpenFrames(50);
    ClickTab(session->GetSessionId());
    WaitForCount(10);

    // Half a pair encloses nothing.
    ChooseMarkers(1);
    WaitForCount(100);

    ChooseMarkers(2);
    WaitForCount(10);
    session->RemoveTimingMarker(pair);
    OpenMenu();
    WaitForCount(100);
}

TEST_F(SearchFolderTest, ExportWritesWhatTheListShowedThoughTheTabChangesMeanwhile)
{
    OpenWindow();
    OpenFrames(512);
    SearchFor("0x41", 2);
    ASSERT_TRUE(RunUntil([&] { return Menu().GetExportAction()->isEnabled(); }));

    const std::string path = ScratchFolder() / "found.csv";
    WhenModalOpens([&](QWidget& dialog) {
        // As a change of devices would.
        Window().ShowTab(kCaptureTabId);
        dialog.findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(path));
        static_cast<QDialog&>(dialog).accept();
    });
    Choose(Menu().GetExportAction());
    EXPECT_EQ(ReadWholeFile(path), "Time [s], Analyzer Name, Decoded Protocol Result\n"
                                   "0.000650000,Scripted,0x41 on 2\n"
                                   "0.003210000,Scripted,0x41 on 2\n");
}

TEST_F(SearchFolderTest, WindowGoesOnWhileTheDatabaseIsBusy)
{
    OpenWindow();
    const std::shared_ptr<Session> first = OpenFrames(512);
    SearchDB::Instance()->GetConnection().Use(SharedConnection::Purpose::Search, {}, [&](sqlite3*) {
        TurnWheel(-120);
        EXPECT_EQ(List().GetPage().front().mText, "0x01 on 2");
        SearchFor("0x41", 0);
        Api().StartAnalyzerAt(1, 0);
        OpenTab(QuietCapture());
        AddFrames(CountingFrames(256));
        Api().RemoveAnalyzer(1);
        ClickTab(first->GetSessionId());
    });
    SearchFor("0x42", 2);
}

TEST_F(SearchFolderTest, ReadOutSaysWhyTheListIsNotWhole)
{
    const std::pair<SearchQuery::Status, QString> cases[] = {
        {{.mDecodedFrames = 8, .mIndexedFrames = 3, .mIsDecoded = true}, "Indexing: 37.5%"},
        {{.mDecodedFrames = 8, .mIndexedFrames = 3}, ""},
        {{.mFailure = "disk full"}, "Search incomplete: disk full"},
        {{.mIsDecoded = true}, ""},
    };
    QWidget folder;
    IndexingLabel label(&folder);
    label.resize(220, 20);
    for (const auto& [status, text] : cases) {
        label.ShowStatus(status);
        EXPECT_EQ(label.isHidden() ? "" : label.text(), text);
    }
}

TEST_F(SearchFolderTest, IsLeftOutWhenSwitchedOff)
{
    Settings::GetInstance().SetEnableProtocolSearch(false);
    OpenWindow();
    OpenTab(QuietCapture());
    AddFrames(CountingFrames(1));
    EXPECT_EQ(Display().findChild<ProtocolSearch*>(), nullptr);
}

} // namespace
