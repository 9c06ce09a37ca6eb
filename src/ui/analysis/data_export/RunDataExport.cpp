#include "ui/analysis/data_export/RunDataExport.h"

#include "core/export/DataExport.h"
#include "foundation/settings/Settings.h"
#include "ui/analysis/data_export/ExportProgressDialog.h"

bool RunDataExport(const Session& session, const ServerSession& capture)
{
    const DataExportSettings settings = Settings::GetInstance().GetDataExportSettings();
    DataExport job(settings, session, capture);
    const bool isCancelled =
        ExportProgressDialog([&] { return job.GetProgress(); }, [&] { job.Cancel(); }).exec() != QDialog::Accepted;

    const DataExport::State state = job.GetState();
    if (state == DataExport::State::Failed && !isCancelled)
        ShowExportError(settings.mFileName, job.GetError());
    else if (state == DataExport::State::Succeeded && isCancelled)
        ShowExportCompletedDespiteCancel(settings.mFileName);
    return state == DataExport::State::Succeeded;
}
