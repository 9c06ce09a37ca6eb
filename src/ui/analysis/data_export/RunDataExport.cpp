#include "ui/analysis/data_export/RunDataExport.h"

#include "core/export/DataExport.h"
#include "foundation/settings/Settings.h"
#include "ui/analysis/data_export/ExportProgressDialog.h"

bool RunDataExport(const Session& session, const ServerSession& capture)
{
    const DataExportSettings settings = Settings::GetInstance().GetDataExportSettings();
    DataExport job(settings, session, capture);
    if (ExportProgressDialog([&] { return job.GetProgress(); }, [&] { job.Cancel(); }).exec() != QDialog::Accepted)
        return false;

    if (job.GetState() == DataExport::State::Failed)
        ShowExportError(settings.mFileName, job.GetError());
    return job.GetState() == DataExport::State::Succeeded;
}
