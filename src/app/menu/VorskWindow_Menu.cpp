#include "app/window/VorskWindow.h"

#include "app/capture_view/PrimaryDisplay.h"
#include "app/menu/OptionsMenu.h"
#include "app/screenshot/Screenshots.h"
#include "app/web/UpdateCheck.h"
#include "app/web/WebPages.h"
#include "foundation/settings/DisplaySettings.h"
#include "foundation/settings/Settings.h"
#include "ui/dialogs/preferences/PreferencesDialog.h"
#include "ui/widgets/VorskTitleBar.h"

void VorskWindow::CreateOptionsMenu()
{
    mScreenshots = new Screenshots(*this);
    mOptionsMenu = new OptionsMenu(*this, mTitleBar->GetOptionsButton());
    connect(mTitleBar, &VorskTitleBar::OptionsButtonDownSignal, this, &VorskWindow::OptionsButtonDownSlot);

    connect(mOptionsMenu, &OptionsMenu::OpenSessionSignal, this, &VorskWindow::openSessionSlot);
    connect(mOptionsMenu, &OptionsMenu::SaveCaptureSignal, this, &VorskWindow::saveSessionSettingsAndDataSlot);
    connect(mOptionsMenu, &OptionsMenu::ExportDataSignal, this, &VorskWindow::exportDataSlot);
    connect(mOptionsMenu, &OptionsMenu::DisplayBaseSignal, this, &VorskWindow::SetDisplayBase);
    connect(mOptionsMenu, &OptionsMenu::ScreenshotSignal, mScreenshots, &Screenshots::Take);
    connect(mOptionsMenu, &OptionsMenu::PreferencesSignal, this, &VorskWindow::preferencesSlot);
    connect(mOptionsMenu, &OptionsMenu::UpdatesSignal, this, &VorskWindow::updatesSlot);
    connect(mOptionsMenu, &OptionsMenu::UsersGuideSignal, this, &VorskWindow::usersGuideSlot);
    connect(mOptionsMenu, &OptionsMenu::FeedbackSignal, this, &VorskWindow::feedbackSlot);

    mUpdateCheck = new UpdateCheck(this, mAddresses.mDownloadPage);
    connect(mUpdateCheck, &UpdateCheck::updateActionStringChanged, mOptionsMenu, &OptionsMenu::SetUpdateText);
    connect(mUpdateCheck, &UpdateCheck::updateActionEnableChanged, mOptionsMenu, &OptionsMenu::SetUpdateEnabled);
}

void VorskWindow::OptionsButtonDownSlot()
{
    mOptionsMenu->Show(mSessions.GetShownSession() != nullptr, Settings::GetInstance().GetDisplayBase());
}

void VorskWindow::CloseOptionsSlot()
{
    mOptionsMenu->Close();
}

void VorskWindow::SetDisplayBase(DisplayBase base)
{
    Settings::GetInstance().SetDisplayBase(base);
    if (!mPrimaryDisplay || !mPrimaryDisplay->GetSession())
        return;
    mPrimaryDisplay->UpdateViewStateClients();
    mPrimaryDisplay->UpdateProtocolSearchAnalyzers();
}

void VorskWindow::preferencesSlot()
{
    PreferencesDialog().exec();
    FollowSocketServerSettings();
    DisplaySettings::Instance().UpdateFromSettings();
}

void VorskWindow::updatesSlot()
{
    OpenWebPage(this, mUpdateCheck->GetUpdateUrl(), "download page");
}

void VorskWindow::usersGuideSlot()
{
    OpenUsersGuide(this, mAddresses.mGuide);
}

void VorskWindow::feedbackSlot()
{
    OpenWebPage(this, mAddresses.mContactPage, "contact page");
}
