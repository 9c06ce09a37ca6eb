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
    connect(mOptionsMenu, &OptionsMenu::UsersGuideSignal, this, [this] { OpenUsersGuide(this, mAddresses.mGuide); });
    connect(mOptionsMenu, &OptionsMenu::FeedbackSignal, this,
            [this] { OpenWebPage(this, mAddresses.mContactPage, "contact page"); });
}

void VorskWindow::CheckForUpdates()
{
    auto* check = new UpdateCheck(this, mAddresses.mDownloadPage);
    connect(check, &UpdateCheck::updateActionStringChanged, mOptionsMenu, &OptionsMenu::SetUpdateText);
    connect(check, &UpdateCheck::updateActionEnableChanged, mOptionsMenu, &OptionsMenu::SetUpdateEnabled);
    connect(mOptionsMenu, &OptionsMenu::UpdatesSignal, check,
            [this, check] { OpenWebPage(this, check->GetUpdateUrl(), "download page"); });
    check->CheckForUpdates(mAddresses.mVersionCheck);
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
