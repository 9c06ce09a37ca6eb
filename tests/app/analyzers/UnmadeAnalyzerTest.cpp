#include "support/app/ProbeWindowTest.h"
#include "ui/analysis/analyzers/AnalyzerStack.h"
#include "ui/analysis/analyzers/AnalyzerWidget.h"

#include <vorsk/AnalyzerResults.h>

#include <QMessageBox>
#include <gmock/gmock.h>

namespace {

using testing::HasSubstr;

// A saved analyzer whose plug-in throws as it makes one, beside one that works.
class UnmadeAnalyzerTest : public ProbeWindowTest {
protected:
    UnmadeAnalyzerTest()
        : ProbeWindowTest(
              "CreateAnalyzer",
              {{.mPluginName = "Async Serial", .mSettingsText = "data=0@1;", .mClientName = ""},
               {.mPluginName = "Probe CreateAnalyzer", .mSettingsText = "input=1@1;number=5;", .mClientName = "Mine"}})
    {
    }
};

TEST_F(UnmadeAnalyzerTest, ShowsAsFailedWithoutABoxAtTheStartAndIsSavedAsItWas)
{
    OpenWindow();
    EXPECT_EQ(StatusOf(1).text(), "[ Failed ]");
    EXPECT_THAT(StatusOf(1).toolTip().toStdString(),
                HasSubstr(mFile.string() + " failed to make it: probe fault in CreateAnalyzer"));
    EXPECT_EQ(FindShownWindow<QMessageBox>(), nullptr);

    Capture();
    EXPECT_EQ(StatusOf(0).text(), "");
    EXPECT_EQ(StatusOf(1).text(), "[ Failed ]");
    EXPECT_TRUE(RunUntil([&] { return Api().ShareAnalyzerResults(1)->GetNumFrames() > 0; }));

    CloseWindow();
    const std::vector<SavedAnalyzer> saved = Settings::GetInstance().GetSavedAnalyzers();
    ASSERT_EQ(saved.size(), 2U);
    EXPECT_EQ(saved[1].mPluginName, "Probe CreateAnalyzer");
    EXPECT_EQ(saved[1].mSettingsText, "input=1@1;number=5;");
    EXPECT_EQ(saved[1].mClientName, "Mine");
}

TEST_F(UnmadeAnalyzerTest, AddedByHandItSaysWhyAndIsNotAdded)
{
    OpenWindow();
    ShowAndActivate(Window());
    ChooseInMenu(*Display().findChild<AnalyzerStack*>(), "AddAnalyzerButton",
                 {"Show more analyzers", "Probe CreateAnalyzer"});
    const QMessageBox* box = FindShownWindow<QMessageBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_THAT(box->text().toStdString(),
                HasSubstr(mFile.string() + " failed to make it: probe fault in CreateAnalyzer"));
    EXPECT_EQ(Display().findChild<AnalyzerStack*>()->findChildren<AnalyzerWidget*>().size(), 2);
    EXPECT_EQ(Api().GetAnalyzers().size(), 2U);
}

} // namespace
