#include "support/analyzers/Plugins.h"
#include "support/app/ProbeWindowTest.h"
#include "ui/analysis/analyzers/AnalyzerStack.h"
#include "ui/analysis/analyzers/AnalyzerWidget.h"

#include <QAction>
#include <QMessageBox>
#include <gmock/gmock.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

using testing::AllOf;
using testing::HasSubstr;

// The ways in which the user ends a run that is under way, each of which leaves behind a decode that does not stop.
enum class Ending { NewCapture, ClosedTab, RemovedAnalyzer, RunAgain };

// A decode that never returns, saved as the one analyzer of every capture.
class LeftBehindDecodeTest : public ProbeWindowTest, public testing::WithParamInterface<Ending> {
protected:
    LeftBehindDecodeTest()
        : ProbeWindowTest("DecodeSpins",
                          {{.mPluginName = "Probe DecodeSpins", .mSettingsText = "input=0@1;", .mClientName = ""}})
    {
    }

    void ChooseInEntryMenu(const QString& row) const
    {
        ShowAndActivate(Window());
        ChooseInMenu(*Display().findChild<AnalyzerStack*>()->findChild<AnalyzerWidget*>(), "AnalyzerEditButton", {row});
    }

    void End(Ending ending)
    {
        switch (ending) {
        case Ending::NewCapture:
            Capture();
            break;
        case Ending::ClosedTab:
            Pin();
            Display().findChild<QAction*>("CloseTab")->trigger();
            break;
        case Ending::RemovedAnalyzer:
            ChooseInEntryMenu("Remove Analyzer");
            break;
        case Ending::RunAgain:
            ChooseInEntryMenu("Re-run starting at marker T1");
            break;
        }
    }

    static int ShownBoxes()
    {
        int count = 0;
        for (const QWidget* window : QApplication::topLevelWidgets())
            count += qobject_cast<const QMessageBox*>(window) && window->isVisible();
        return count;
    }
};

// The user is told once what the decode costs and what it stops; a later capture only says, in the entry, that the
// plug-in's analyzer was not run, and why.
TEST_P(LeftBehindDecodeTest, TheUserIsToldOnceWhatTheDecodeCostsAndLaterCapturesSayOnlyThatItWasNotRun)
{
    OpenWindow();
    Capture();
    ASSERT_TRUE(RunUntil([&] { return StatusOf(0).text() == "[ 0% ]" && IsProbeSpinning(mFile); }));

    End(GetParam());
    ASSERT_TRUE(RunUntil([] { return FindShownWindow<QMessageBox>() != nullptr; }));
    QMessageBox& box = *FindShownWindow<QMessageBox>();
    EXPECT_EQ(box.windowTitle(), "Analyzer Error");
    EXPECT_THAT(box.text().toStdString(),
                AllOf(HasSubstr("\"Probe DecodeSpins\" (" + mFile.string() + ") did not stop when asked"),
                      HasSubstr("keeps a processor core busy and the capture that it reads in memory"),
                      HasSubstr("Until Vorsk is restarted"), HasSubstr("none of this plug-in's analyzers runs")));
    Settle();
    EXPECT_EQ(ShownBoxes(), 1);
    box.accept();

    ShowAndActivate(Window());
    Capture();
    // A removed analyzer is not in the set-up that the capture copies.
    if (GetParam() != Ending::RemovedAnalyzer) {
        ASSERT_TRUE(RunUntil([&] { return StatusOf(0).text() == "[ Not run ]"; }));
        EXPECT_THAT(StatusOf(0).toolTip().toStdString(),
                    AllOf(HasSubstr("Not run"), HasSubstr(mFile.string()), HasSubstr("once Vorsk is restarted")));
    }
    EXPECT_EQ(ShownBoxes(), 0);

    CloseWindow();
}

std::string NameOf(const testing::TestParamInfo<Ending>& ending)
{
    constexpr const char* kNames[] = {"NewCapture", "ClosedTab", "RemovedAnalyzer", "RunAgain"};
    return kNames[static_cast<int>(ending.param)];
}

INSTANTIATE_TEST_SUITE_P(EachEnding, LeftBehindDecodeTest,
                         testing::Values(Ending::NewCapture, Ending::ClosedTab, Ending::RemovedAnalyzer,
                                         Ending::RunAgain),
                         NameOf);

} // namespace
