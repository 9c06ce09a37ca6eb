#include "core/annotations/TimingMarkerAnnotation.h"
#include "core/session/ServerSession.h"
#include "support/analyzers/Plugins.h"
#include "support/app/WindowTest.h"
#include "support/platform/ScratchFolder.h"
#include "support/sdk/ScriptedAnalyzer.h"
#include "ui/analysis/analyzers/AnalyzerStack.h"
#include "ui/analysis/analyzers/AnalyzerWidget.h"
#include "ui/analysis/search/ProtocolSearchResultView.h"
#include "ui/dialogs/analyzer/AnalyzerSettingsDialog.h"
#include "ui/waveform/label/ChannelLabel.h"
#include "ui/waveform/sidebar/SidebarList.h"
#include "ui/waveform/sidebar/SidebarScrollbar.h"
#include "ui/waveform/tabs/TabBar.h"
#include "ui/widgets/EditableLabel.h"
#include "ui/widgets/VorskStretchableButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopeGuard>
#include <gmock/gmock.h>

#include <atomic>
#include <numeric>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

// Channel 0 rises at 100, 300 and 500.
const HandMadeCapture kThreePulses = {
    .mSampleCount = 1000,
    .mSignals = {{.mInitialLevel = 0, .mEdges = {100, 200, 300, 400, 500, 600}}, Signal(), Signal()},
};

// The user's way through the analyzer folder of the real window.
class AnalyzerFolderTest : public WindowTest {
protected:
    AnalyzerFolderTest()
    {
        Settings::GetInstance().SetDeveloperAnalyzerFolder(TestPluginFolder());
        Settings::GetInstance().SetDefaultSaveAsPath(ScratchFolder());
        OpenWindow();
    }

    AnalyzerStack& Folder() const { return *Display().findChild<AnalyzerStack*>(); }

    QList<AnalyzerWidget*> Entries() const
    {
        Settle();
        return Folder().findChildren<AnalyzerWidget*>();
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const AnalyzerWidget* entry : Entries())
            names.push_back(entry->findChild<EditableLabel*>()->GetText().toStdString());
        return names;
    }

    static std::string Status(const AnalyzerWidget& entry)
    {
        return entry.findChild<QLabel*>("AnalyzerStatus")->text().toStdString();
    }

    void Choose(const QWidget& owner, const QString& button, const QStringList& rows) const
    {
        ShowAndActivate(Window());
        ChooseInMenu(owner, button, rows);
    }

    void ChooseInAddMenu(const QStringList& rows) const { Choose(Folder(), "AddAnalyzerButton", rows); }
    void ChooseInEntryMenu(const QString& row) const { Choose(*Entries().at(0), "AnalyzerEditButton", {row}); }

    static AnalyzerSettingsDialog& Form()
    {
        auto* form = FindShownWindow<AnalyzerSettingsDialog>();
        if (!form)
            throw std::runtime_error("no settings form is open");
        return *form;
    }

    void AddEdgeCounter() const
    {
        ChooseInAddMenu({"Show more analyzers", "Edge Counter"});
        ClickButton(Form(), "Save");
    }

    // Waits for a message box and closes it.
    static std::string TakeMessage()
    {
        if (!RunUntil([] { return FindShownWindow<QMessageBox>() != nullptr; }))
            return "no message";
        QMessageBox* box = FindShownWindow<QMessageBox>();
        const std::string text = box->text().toStdString();
        box->reject();
        return text;
    }

    static void AnswerFileDialog(
        const QString& name, std::function<void()> then = [] {})
    {
        WhenModalOpens([name, then](QWidget& dialog) {
            dialog.findChild<QLineEdit*>("fileNameEdit")->setText(name);
            static_cast<QDialog&>(dialog).accept();
            then();
        });
    }

    bool DecodesFrames(std::uint64_t count) const
    {
        return RunUntil([&] { return Api().ShareAnalyzerResults(1)->GetNumFrames() == count; });
    }

    void StartScriptedAnalyzer(ScriptedAnalyzer::Script script) const
    {
        const std::uint32_t index = Api().ActiveSession()->AddAnalyzer(std::make_shared<ScriptedAnalyzer>(script));
        Api().StartAnalyzerAt(index, 0);
        Window().ShowTab(ShownSession()->GetSessionId());
    }
};

TEST_F(AnalyzerFolderTest, AnAnalyzerAddedBeforeTheCaptureDecodesItUnderItsGivenName)
{
    ChooseInAddMenu({"I2C"});
    ClickButton(Form(), "Cancel");
    EXPECT_THAT(Api().GetAnalyzers(), IsEmpty());

    ChooseInAddMenu({"Async Serial"});
    ClickButton(Form(), "Save");
    ShowAndActivate(Window());
    for (const bool isEmptied : {false, true}) {
        Click(*Entries().at(0)->findChild<EditableLabel*>());
        TypeKey(Qt::Key_Delete);
        TypeText(isEmptied ? "" : "<b>Log");
        TypeKey(Qt::Key_Return);
        EXPECT_THAT(Names(), ElementsAre("<b>Log"));
    }
    const auto labels = Row(0).mLabel->findChildren<QLabel*>();
    EXPECT_TRUE(std::ranges::count(labels, "<b>Log - Serial", &QLabel::text) == 1);

    ChooseInEntryMenu("Export as CSV file");
    EXPECT_EQ(TakeMessage(), "Sorry, but to export data we'll need to collect some first.");

    ShowAndActivate(Window());
    Capture();
    EXPECT_THAT(Names(), ElementsAre("<b>Log"));
    EXPECT_TRUE(RunUntil([&] { return Api().ShareAnalyzerResults(1)->GetNumFrames() > 0; }));

    ChooseInEntryMenu("Remove Analyzer");
    ChooseInAddMenu({"SPI"});
    ClickButton(Form(), "Save");
    EXPECT_THAT(Names(), ElementsAre("SPI"));
    AddEdgeCounter();
    ChooseInAddMenu({"Remove all"});
    EXPECT_THAT(Names(), IsEmpty());
    EXPECT_THAT(Api().GetAnalyzers(), IsEmpty());
}

TEST_F(AnalyzerFolderTest, TheMenuSetsTheRadixAndRerunsFromTheMarker)
{
    OpenTab(kThreePulses);
    AddEdgeCounter();
    EXPECT_TRUE(DecodesFrames(3));

    ChooseInEntryMenu("Bin");
    EXPECT_EQ(Api().GetAnalyzerDisplayBase(1, DisplayBase::Decimal, nullptr), DisplayBase::Binary);
    TypeKey(Qt::Key_Escape);
    ChooseInEntryMenu("Global settings");
    EXPECT_EQ(Api().GetAnalyzerDisplayBase(1, DisplayBase::Decimal, nullptr), DisplayBase::Decimal);
    TypeKey(Qt::Key_Escape);

    ShownSession()->AddTimingMarkerPair()->SetT1(450);
    ChooseInEntryMenu("Re-run starting at marker T1");
    ASSERT_TRUE(DecodesFrames(1));
    EXPECT_EQ(Api().ShareAnalyzerResults(1)->GetFrame(0).mFirstSample, 500u);
}

// With this many frames, each step is likely to come upon decoding and indexing that are still under way.
TEST_F(AnalyzerFolderTest, TheSearchFollowsAddingEditingRemovingAndChangesOfTab)
{
    constexpr int kPulseCount = 50'000;
    HandMadeCapture capture = kThreePulses;
    capture.mSampleCount = 2 * kPulseCount + 10;
    capture.mSignals[0].mEdges.resize(2 * kPulseCount);
    std::iota(capture.mSignals[0].mEdges.begin(), capture.mSignals[0].mEdges.end(), 1);
    const std::uint32_t tab = OpenTab(capture)->GetSessionId();
    const auto lists = [&](int count) {
        return RunUntil([&] { return Display().findChild<ProtocolSearchResultView*>()->GetResultCount() == count; });
    };

    AddEdgeCounter();
    ChooseInEntryMenu("Edit Settings");
    ClickButton(Form(), "Save");
    Window().ShowTab(kCaptureTabId);
    Window().ShowTab(tab);
    ChooseInEntryMenu("Remove Analyzer");
    AddEdgeCounter();
    EXPECT_TRUE(lists(kPulseCount));

    ChooseInAddMenu({"Remove all"});
    EXPECT_TRUE(lists(0));
}

TEST_F(AnalyzerFolderTest, ASampleRateBelowTheAnalyzersMinimumOnlyWarns)
{
    OpenTab(kThreePulses);
    ChooseInAddMenu({"Async Serial"});
    Form().findChild<QLineEdit*>()->setText("2500000");
    ClickButton(Form(), "Save");
    EXPECT_THAT(TakeMessage(), HasSubstr("sample rate (10 MHz)  than your data was collected at (1 MHz)."));
    EXPECT_THAT(Names(), ElementsAre("Async Serial"));
}

TEST_F(AnalyzerFolderTest, AnAnalyzerOnAMissingChannelIsDisabledUntilItIsEdited)
{
    const std::uint32_t tab = OpenTab(kThreePulses)->GetSessionId();
    Api().LoadAnalyzers({"Edge Counter"}, {"input=7@1;"}, {true}, {DisplayBase::Ascii});
    Window().ShowTab(tab);
    const auto toolTip = [&] { return Entries().at(0)->findChild<EditableLabel*>()->toolTip().toStdString(); };
    EXPECT_THAT(toolTip(), HasSubstr("This analyzer is disabled"));
    ChooseInEntryMenu("Export counts");
    EXPECT_THAT(TakeMessage(), HasSubstr("no results to export"));

    ChooseInEntryMenu("Edit Settings");
    ClickButton(Form(), "Save");
    EXPECT_EQ(toolTip(), "");
    EXPECT_TRUE(DecodesFrames(3));
}

TEST_F(AnalyzerFolderTest, AChangeOfTabCancelsTheFormInTheCaptureThatItBelongsTo)
{
    const std::uint32_t first = OpenTab(kThreePulses)->GetSessionId();
    AddEdgeCounter();
    const std::uint32_t second = OpenTab(kThreePulses)->GetSessionId();
    ChooseInAddMenu({"I2C"});

    Window().ShowTab(first);
    EXPECT_EQ(FindShownWindow<AnalyzerSettingsDialog>(), nullptr);
    EXPECT_THAT(Names(), ElementsAre("Edge Counter"));
    EXPECT_THAT(Api().GetSessionAnalyzers(second), IsEmpty());
}

TEST_F(AnalyzerFolderTest, ATabFollowsItsDecoderAndReportsItsFailureOnce)
{
    const std::uint32_t tab = OpenTab(kThreePulses)->GetSessionId();
    const auto mayFail = std::make_shared<std::atomic<bool>>(false);
    const auto release = [mayFail] {
        *mayFail = true;
        mayFail->notify_all();
    };
    const QScopeGuard releaseAtExit(release);
    StartScriptedAnalyzer([mayFail](DecodeRun&, AnalyzerResults&) {
        mayFail->wait(false);
        throw std::runtime_error("Lost the clock.");
    });
    const AnalyzerWidget* entry = Entries().at(0);
    ASSERT_TRUE(RunUntil([&] { return Status(*entry) == "[ 0% ]"; }));

    release();
    EXPECT_THAT(TakeMessage(), HasSubstr("Lost the clock."));
    EXPECT_EQ(Status(*entry), "[ Failed ]");

    Window().ShowTab(kCaptureTabId);
    Window().ShowTab(tab);
    ASSERT_TRUE(RunUntil([&] { return Status(*Entries().at(0)) == "[ Failed ]"; }));
    EXPECT_EQ(FindShownWindow<QMessageBox>(), nullptr);
}

TEST_F(AnalyzerFolderTest, ExportsTheChosenOptionAndSaysWhenThatFails)
{
    OpenTab(kThreePulses);
    AddEdgeCounter();

    AnswerFileDialog("counts");
    ChooseInEntryMenu("Export counts");
    ASSERT_TRUE(RunUntil([] { return !FileNamesIn(ScratchFolder()).empty(); }));
    EXPECT_EQ(QString::fromStdString(ReadWholeFile(ScratchFolder() / "counts.txt")).simplified(), "1 2 3");
    EXPECT_EQ(Settings::GetInstance().GetAnalyzerExportDefaultExtension("Edge Counter", 3).second, "txt");

    // The folder goes between the choice of the name and the export.
    std::filesystem::create_directory(ScratchFolder() / "gone");
    AnswerFileDialog("gone/times.csv", [] { std::filesystem::remove(ScratchFolder() / "gone"); });
    ChooseInEntryMenu("Export times");
    EXPECT_THAT(TakeMessage(), HasSubstr("times.csv failed"));
}

TEST_F(AnalyzerFolderTest, AnExportOutlivesTheEntryThatStartedIt)
{
    const std::uint32_t tab = OpenTab(kThreePulses)->GetSessionId();
    AddEdgeCounter();
    const auto leaveTab = [&] {
        Window().ShowTab(kCaptureTabId);
        Settle();
    };

    AnswerFileDialog("early.txt", leaveTab);
    ChooseInEntryMenu("Export counts");
    EXPECT_THAT(TakeMessage(), HasSubstr("no longer the one shown"));

    Window().ShowTab(tab);
    AnswerFileDialog("late.txt", [&] { WhenModalOpens([&](QWidget&) { leaveTab(); }); });
    ChooseInEntryMenu("Export counts");
    EXPECT_THAT(FileNamesIn(ScratchFolder()), ElementsAre("late.txt"));
}

TEST_F(AnalyzerFolderTest, ALongListScrollsToItsEndAndEachTabKeepsItsPlace)
{
    const std::uint32_t tab = OpenTab(kThreePulses)->GetSessionId();
    for (int i = 0; i < 30; ++i)
        AddAnalyzer("Edge Counter", {0, 1});
    Window().ShowTab(tab);
    const auto* list = Folder().findChild<SidebarList*>();
    const auto gapBelow = [&] {
        const AnalyzerWidget* last = Entries().back();
        return list->height() - last->mapTo(list, QPoint(0, last->height())).y();
    };
    EXPECT_LT(gapBelow(), 0);

    list->findChild<SidebarScrollbar*>()->MoveSlider(10'000);
    EXPECT_EQ(gapBelow(), 0);
    Window().ShowTab(kCaptureTabId);
    Settle();
    Window().ShowTab(tab);
    EXPECT_EQ(gapBelow(), 0);

    Choose(*Entries().back(), "AnalyzerEditButton", {"Remove Analyzer"});
    EXPECT_EQ(gapBelow(), 0);
}

} // namespace
