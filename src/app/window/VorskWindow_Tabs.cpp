#include "app/window/VorskWindow.h"

#include "app/capture_view/PrimaryDisplay.h"
#include "app/capture_view/StartButton.h"
#include "core/ApiServer.h"
#include "core/session/Session.h"
#include "foundation/VorskDebug.h"
#include "ui/waveform/tabs/TabBar.h"

#include <QTimer>

void VorskWindow::ConnectTabBar()
{
    const TabBar* tabs = mPrimaryDisplay->GetTabBar();
    connect(tabs, &TabBar::ActiveTabChangedSignal, this, &VorskWindow::ActiveTabChangedSlot);
    connect(tabs, &TabBar::TabTextChangedSignal, this, &VorskWindow::TabTextChangedSlot);
    connect(tabs, &TabBar::TabClosedSignal, this, &VorskWindow::TabClosedSlot);
    connect(tabs, &TabBar::PinSignal, this, &VorskWindow::PinSlot);
    connect(tabs, &TabBar::CopyTriggerSignal, this, &VorskWindow::CopyTriggerSlot);
    connect(tabs, &TabBar::CopyMeasurementSignal, this, &VorskWindow::CopyMeasurementSlot);
    connect(tabs, &TabBar::CopyAnalyzersSignal, this, &VorskWindow::CopyAnalyzersSlot);
    connect(tabs, &TabBar::CopyChannelsSignal, this, &VorskWindow::CopyChannelsSlot);
    connect(tabs, &TabBar::CopyAllSettingsSignal, this, &VorskWindow::CopyAllSettingsSlot);
}

void VorskWindow::ShowTab(std::uint32_t tabId)
{
    mPrimaryDisplay->GetTabBar()->SetActiveTabSlot(tabId);
    ActiveTabChangedSlot(tabId);
}

void VorskWindow::OpenInNewTab(const std::shared_ptr<Session>& session)
{
    mSessions.Add(session);
    AddTab(*session);
    ShowTab(session->GetSessionId());
}

void VorskWindow::ActiveTabChangedSlot(std::uint32_t tabId)
{
    VORSK_LOG("changing active tab to: %u", tabId);
    mSessions.SetCurrentTabId(tabId);
    ShowCurrentSession();
    UpdateTabControls();
}

void VorskWindow::TabTextChangedSlot(std::uint32_t tabId, const QString& text)
{
    VORSK_CHECK(tabId != kCaptureTabId, "changing text on the capture tab");
    mSessions.GetSessionById(tabId)->SetSessionName(text.toStdString());
}

void VorskWindow::TabClosedSlot(std::uint32_t tabId)
{
    VORSK_LOG("Closing tab with id: %u", tabId);
    VORSK_CHECK(tabId != kCaptureTabId, "Closing the capture tab");
    VORSK_CHECK(tabId != mSessions.GetCurrentTabId(), "Closing the active tab");
    DeleteSession(tabId);
    mPrimaryDisplay->GetTabBar()->RemoveTabSlot(tabId);
}

// The view goes on showing the same session, now under another tab.
void VorskWindow::PinSlot()
{
    VORSK_LOG("pinning tab");
    VORSK_CHECK(mSessions.IsCaptureTabShown(), "pinning the capture tab while not on the capture tab");
    VORSK_CHECK(mSessions.GetCaptureTabSessionId() != 0, "trying to pin an empty capture tab");

    const std::uint32_t tabId = MoveCaptureToOwnTab();
    mPrimaryDisplay->GetTabBar()->SetActiveTabSlot(tabId);
    mSessions.SetCurrentTabId(tabId);
    mCaptureSetup.CopyAllSettings(tabId, 0);
    mPrimaryDisplay->KeepHeightForEmptyTab();
    UpdateTabControls();
}

void VorskWindow::CopyTriggerSlot(std::uint32_t sourceId)
{
    VORSK_LOG("Copy trigger from : %u", sourceId);
    mCaptureSetup.CopyTriggerSettings(sourceId, mSessions.GetCaptureTabSessionId());
    RefreshTabIfShown(kCaptureTabId);
}

void VorskWindow::CopyMeasurementSlot(std::uint32_t sourceId, std::uint32_t destinationId)
{
    VORSK_LOG("Copy measurement settings from %u to %u", sourceId, destinationId);
    mCaptureSetup.CopyMetaDataPanelSettings(sourceId, mSessions.ToSessionId(destinationId),
                                            CaptureSetup::TimingMarkers::Keep);
    RefreshTabIfShown(destinationId);
}

void VorskWindow::CopyAnalyzersSlot(std::uint32_t sourceId, std::uint32_t destinationId)
{
    VORSK_LOG("Copy analyzers from %u to %u", sourceId, destinationId);
    mCaptureSetup.CopyAnalyzers(sourceId, mSessions.ToSessionId(destinationId));
    RefreshTabIfShown(destinationId);
}

void VorskWindow::CopyChannelsSlot(std::uint32_t sourceId, std::uint32_t destinationId)
{
    VORSK_LOG("Copy channel settings from %u to %u", sourceId, destinationId);
    mCaptureSetup.CopyChannelSettings(sourceId, mSessions.ToSessionId(destinationId));
    RefreshTabIfShown(destinationId);
}

void VorskWindow::CopyAllSettingsSlot(std::uint32_t sourceId, std::uint32_t destinationId)
{
    VORSK_LOG("Copy all settings from %u to %u", sourceId, destinationId);
    mCaptureSetup.CopyAllSettings(sourceId, mSessions.ToSessionId(destinationId));
    RefreshTabIfShown(destinationId);
}

void VorskWindow::RefreshTabIfShown(std::uint32_t tabId)
{
    if (tabId == mSessions.GetCurrentTabId())
        ShowCurrentSession();
}

void VorskWindow::ShowCurrentSession()
{
    mApi->SetActiveSession(mSessions.ToSessionId(mSessions.GetCurrentTabId()));
    mPrimaryDisplay->SetSession(mSessions.GetShownSession());
}

void VorskWindow::UpdateTabControls()
{
    TabBar* tabs = mPrimaryDisplay->GetTabBar();
    if (mSessions.IsCaptureTabShown() && mSessions.GetCaptureTabSessionId() != 0)
        tabs->ShowPinSlot();
    else
        tabs->HidePinSlot();

    UpdateStartButton();
    UpdateTitle();
}

void VorskWindow::UpdateStartButton()
{
    mPrimaryDisplay->GetStartButton()->setEnabled(mSessions.IsCaptureTabShown());
}

void VorskWindow::AddTab(const Session& session)
{
    mPrimaryDisplay->GetTabBar()->AddTabSlot(session.GetSessionId(), QString::fromStdString(session.GetSessionName()));
}

std::uint32_t VorskWindow::MoveCaptureToOwnTab()
{
    const std::shared_ptr<Session> session = mSessions.GetSessionById(kCaptureTabId);
    mSessions.SetCaptureTabSessionId(0);
    AddTab(*session);
    return session->GetSessionId();
}

void VorskWindow::DeleteSession(std::uint32_t sessionId)
{
    const std::weak_ptr<Session> session = mSessions.GetSessionById(sessionId);
    mApi->DeleteSession(sessionId);
    mSessions.Remove(sessionId);

    // The rows that showed it go only when the event loop is reached again.
    QTimer::singleShot(0, this, [session] {
        if (!session.expired())
            VORSK_LOG("Session that should have been deleted still exists. use count: %lu",
                      static_cast<unsigned long>(session.use_count()));
    });
}
