#include "support/analyzers/Plugins.h"
#include "support/app/ProbeWindowTest.h"
#include "support/platform/ScratchFolder.h"
#include "ui/analysis/analyzers/AnalyzerExport.h"

#include <QMessageBox>
#include <gmock/gmock.h>

#include <filesystem>
#include <string>

namespace {

using testing::AllOf;
using testing::HasSubstr;

// An export that never returns, of the one analyzer that every capture has.
class LeftBehindExportTest : public ProbeWindowTest {
protected:
    LeftBehindExportTest()
        : ProbeWindowTest("ExportSpins",
                          {{.mPluginName = "Probe ExportSpins", .mSettingsText = "input=0@1;", .mClientName = ""}})
    {
    }
};

// The dialog's Cancel gives up on the export instead of freezing the program: the earlier file stays, the user is told
// once, and the next capture does not run the plug-in.
TEST_F(LeftBehindExportTest, CancellingTheDialogGivesUpOnTheExportAndTheProgramCapturesOn)
{
    OpenWindow();
    Capture();
    const std::uint32_t index = Api().GetAnalyzers().begin()->first;
    WaitForAnalyzerToEnd(Api(), index);
    const std::filesystem::path path = ScratchFolder() / "exported.csv";
    WriteWholeFile(path, "earlier\n");

    WhenModalOpens([&](QWidget& dialog) {
        ASSERT_TRUE(RunUntil([&] { return IsProbeSpinning(mFile); }));
        ClickButton(dialog, "Cancel");
    });
    EXPECT_FALSE(RunAnalyzerExport(Api(), index, 0, path.string()));
    EXPECT_EQ(ReadWholeFile(path), "earlier\n");
    ASSERT_TRUE(RunUntil([] { return FindShownWindow<QMessageBox>() != nullptr; }));
    QMessageBox& box = *FindShownWindow<QMessageBox>();
    EXPECT_EQ(box.windowTitle(), "Analyzer Error");
    EXPECT_THAT(box.text().toStdString(),
                AllOf(HasSubstr("\"Probe ExportSpins\" (" + mFile.string() + ") did not stop when asked"),
                      HasSubstr("Until Vorsk is restarted")));
    box.accept();

    ShowAndActivate(Window());
    Capture();
    ASSERT_TRUE(RunUntil([&] { return StatusOf(0).text() == "[ Not run ]"; }));
    EXPECT_EQ(FindShownWindow<QMessageBox>(), nullptr);

    CloseWindow();
}

} // namespace
