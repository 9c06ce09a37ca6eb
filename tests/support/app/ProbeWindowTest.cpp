#include "support/app/ProbeWindowTest.h"

#include "support/analyzers/Plugins.h"
#include "support/platform/ScratchFolder.h"
#include "ui/analysis/analyzers/AnalyzerStack.h"
#include "ui/analysis/analyzers/AnalyzerWidget.h"

ProbeWindowTest::ProbeWindowTest(const std::string& fault, const std::vector<SavedAnalyzer>& saved)
    : mFolder(ScratchFolder() / "developer"), mFile(mFolder / "Probe.dll")
{
    std::filesystem::create_directory(mFolder);
    std::filesystem::create_symlink(ProbePlugin(fault), mFile);
    Settings& settings = Settings::GetInstance();
    settings.SetDeveloperAnalyzerFolder(mFolder.string());
    settings.SetSavedAnalyzers(saved);
}

const QLabel& ProbeWindowTest::StatusOf(int entry) const
{
    Settle();
    return *Display().findChild<AnalyzerStack*>()->findChildren<AnalyzerWidget*>().at(entry)->findChild<QLabel*>(
        "AnalyzerStatus");
}
