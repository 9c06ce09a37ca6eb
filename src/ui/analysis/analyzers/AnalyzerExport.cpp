#include "ui/analysis/analyzers/AnalyzerExport.h"

#include "core/ApiInterface.h"
#include "foundation/settings/Settings.h"
#include "ui/analysis/analyzers/ExportFileTypes.h"
#include "ui/analysis/data_export/ExportProgressDialog.h"
#include "ui/dialogs/SaveFileDialog.h"
#include "ui/widgets/Notice.h"

#include <vorsk/AnalyzerResults.h>

namespace {

std::optional<std::string> AskForExportPath(QWidget* window, const std::string& pluginName,
                                            const AnalyzerExportOption& option)
{
    Settings& settings = Settings::GetInstance();
    const ExportFileTypes types(option.mFileTypes, settings.GetAnalyzerExportDefaultExtension(pluginName, option.mId));
    const auto complete = [&](const QString& path, const QString& selectedFilter) {
        const ExportFileTypes::Choice choice = types.Choose(path, selectedFilter);
        settings.SetAnalyzerExportDefaultExtension(pluginName, option.mId, choice.mType.first, choice.mType.second);
        return choice.mPath;
    };
    return AskForSavePath(window, "Export Analyzer Data", types.GetProposedName(), types.GetFilter(), complete);
}

} // namespace

bool RunAnalyzerExport(ApiInterface& api, std::uint32_t analyzerIndex, std::uint32_t optionId, const std::string& path)
{
    // An analyzer without results, or one that does not exist, has no radix to ask for.
    if (!api.ShareAnalyzerResults(analyzerIndex))
        return false;
    const DisplayBase base =
        api.GetAnalyzerDisplayBase(analyzerIndex, Settings::GetInstance().GetDisplayBase(), nullptr);
    api.StartAnalyzerExport(analyzerIndex, optionId, path, base);

    ExportProgressDialog dialog([&] { return api.GetAnalyzerExportProgress(analyzerIndex); },
                                [&] { api.CancelAnalyzerExport(analyzerIndex); });
    const bool isCancelled = dialog.exec() == QDialog::Rejected;

    std::string error;
    const AnalyzerExportState state = api.GetAnalyzerExportState(analyzerIndex, error);
    if (isCancelled) {
        if (state == AnalyzerExportState::Succeeded)
            ShowExportCompletedDespiteCancel(path);
        return state == AnalyzerExportState::Succeeded;
    }
    if (state == AnalyzerExportState::Failed)
        ShowExportError(path, error);
    else if (state == AnalyzerExportState::Cancelled)
        ShowExportError(path, "The analyzer was restarted before the file was complete.");
    return state == AnalyzerExportState::Succeeded;
}

void ExportAnalyzerResults(QWidget* window, ApiInterface& api, std::uint32_t analyzerIndex,
                           const AnalyzerExportOption& option)
{
    const std::uint32_t sessionId = api.GetActiveSessionId();
    if (!api.ShareAnalyzerResults(analyzerIndex)) {
        ShowPlainNotice(window, QMessageBox::Information, "Woops!",
                        sessionId == 0 ? "Sorry, but to export data we'll need to collect some first."
                                       : "Sorry, but this analyzer has no results to export.  "
                                         "Please check that its channels are in this capture.");
        return;
    }

    const std::optional<std::string> path = AskForExportPath(window, api.GetAnalyzers().at(analyzerIndex), option);
    if (!path)
        return;
    if (api.GetActiveSessionId() == sessionId)
        RunAnalyzerExport(api, analyzerIndex, option.mId, *path);
    else
        ShowExportError(*path, "The capture is no longer the one shown.");
}
