#include "app/window/VorskWindow.h"

#include "app/automation/AutomationServer.h"
#include "core/ApiServer.h"
#include "core/session/Session.h"
#include "foundation/VorskDebug.h"
#include "ui/analysis/data_export/DataExportWizard.h"

void VorskWindow::exportDataSlot()
{
    VORSK_LOG("Exporting data");
    const std::shared_ptr<Session> session = mSessions.GetShownSession();
    if (!session) {
        VORSK_LOG("Atempting data export on empty capture tab");
        return;
    }

    if (const FileResult check = CheckSamplesToExport(); check.mSucceeded)
        DataExportWizard(session, mApi->GetSessionById(session->GetSessionId())).exec();
    else
        ShowFileMessage(check);
}

void VorskWindow::FollowSocketServerSettings()
{
    mAutomationServer->FollowSettings();
}
