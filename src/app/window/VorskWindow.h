#pragma once

#include "acquisition/capture/DataFacade.h"
#include "app/files/FileResult.h"
#include "app/web/MakerAddresses.h"
#include "app/window/CaptureSetup.h"
#include "app/window/ClientSessions.h"

#include <vorsk/DisplayBase.h>

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>

class ApiServer;
class AutomationServer;
class DllSafeConditionImplementation;
class NoticeStrip;
class OptionsMenu;
class PrimaryDisplay;
class ProgressDialog;
class QVBoxLayout;
class Screenshots;
class Session;
class UpdateCheck;
class VorskTitleBar;

// The main window, and the owner of the core. Its constructor is the program's start-up and its destructor the
// shutdown: afterwards no thread is left that could use Settings or Environment.
//
// It only directs: state and rules are in its collaborators. Its operations are defined by topic in the
// VorskWindow_*.cpp files.
class VorskWindow : public QWidget {
    Q_OBJECT

public:
    // ---- Lifecycle: VorskWindow.cpp ----

    explicit VorskWindow(DataFacade::DeviceSearch search = DataFacade::DeviceSearch::Usb,
                         MakerAddresses addresses = MakerAddresses::FromBuild());
    ~VorskWindow() override;

    ApiServer& GetApi() const { return *mApi; }
    const std::shared_ptr<DataFacade>& GetDataFacade() const { return mDataFacade; }
    const ClientSessions& GetSessions() const { return mSessions; }
    CaptureSetup& GetCaptureSetup() { return mCaptureSetup; }
    // Null until the first devices are reported. Whatever comes from outside must allow for that.
    PrimaryDisplay* GetPrimaryDisplay() const { return mPrimaryDisplay.get(); }

    std::string GetWindowTitle() const;
    const NoticeStrip& GetNotice() const { return *mNotice; }

    // ---- Devices: VorskWindow_Devices.cpp ----

    // Follows CaptureSetup::ApplyDeviceSettings for another device. A capture in the capture tab moves to its own tab.
    void ActiveDeviceChanged();

    // ---- Device settings: VorskWindow_DeviceSettings.cpp ----

    // Applies what the pop-over shows, if it is open.
    void CloseDeviceSettings();

    // ---- Capturing: VorskWindow_Collection.cpp ----

    // Returns whether a capture was started. The request is ignored during a capture, on any tab but the capture tab,
    // and before there is a device.
    bool startSlot();
    bool IsCollecting() const { return mIsCollecting; }

    // ---- Tabs: VorskWindow_Tabs.cpp ----

    // Makes the tab the active one and shows its session. Not during a capture, whose session must stay active.
    void ShowTab(std::uint32_t tabId);
    // The same for a new tab, given the client's half of the session that the core made last.
    void OpenInNewTab(const std::shared_ptr<Session>& session);

    // ---- Export and automation: VorskWindow_Export.cpp ----

    // Runs the export wizard for the capture that is shown, if there is one.
    void exportDataSlot();
    // Starts the automation server, moves it to another port or stops it, as Settings now says.
    void FollowSocketServerSettings();

    // ---- Files: files/VorskWindow_Files.cpp. Paths are UTF-8 ----

    // Each of these may be called at any time, shows no message and returns how it went: pass that to ShowFileMessage.
    // Opens the file, in a new tab, as its extension says.
    FileResult OpenFile(const std::string& path);
    // Saves the capture of the tab that is shown under exactly that name, behind a progress window that can cancel it
    // and during which the event loop goes on (RunSessionSave); a cancelled save fails with nothing to tell.
    FileResult SaveFile(const std::string& path);
    // Succeeds if the tab that is shown holds a finished capture with samples, as every export needs.
    FileResult CheckSamplesToExport() const;

    // Shows the result's message, if it has one, as a notice: nothing waits for the user to close it.
    void ShowFileMessage(const FileResult& result);

    // "Open session" and "Save capture", with their dialogs and messages.
    void openSessionSlot();
    void saveSessionSettingsAndDataSlot();

signals:
    // The window is ready for what comes next: the capture is shown, or has been deleted.
    void CaptureEndedSignal(bool success);
    // The device of the running capture has gone.
    void DeviceDisconnectedSignal();
    // After every report of the devices but the first.
    void DevicesChangedSiganl();

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Lifecycle
    void CreateFrame();
    void ListenForUnsavedSettings();
    void ListenForLeftBehindDecodes();
    void CreateShortcuts();
    void UpdateTitle();
    void escKeySlot();

    // The options menu: menu/VorskWindow_Menu.cpp
    void CreateOptionsMenu();
    void CountRun();
    void OptionsButtonDownSlot();
    void CloseOptionsSlot();
    void SetDisplayBase(DisplayBase base);
    void preferencesSlot();
    void updatesSlot();
    void usersGuideSlot();
    void feedbackSlot();

    // Devices
    void BeginConnect(DataFacade::DeviceSearch search);
    void AttachedDevicesChangedSlot();
    void DeviceMessageSlot(const QString& message);
    void CheckConnectedDevices() const;
    bool IsCaptureDeviceConnected() const;
    bool IsRealDeviceActive() const;
    void SwitchToFirstDevice();
    void CreatePrimaryDisplay();
    void HandleCommandLine();

    // Device settings
    void settingsSlot();

    // Capturing
    bool CanStartCapture() const;
    bool ConfirmSampleRate();
    void DiscardPreviousCapture();
    void ShowProgressDialog(const Session& session);
    void AbortCapture();
    void CollectionCompeteSlot(bool success);
    void LowerSampleRateSlot();

    // Tabs
    void ConnectTabBar();
    void ActiveTabChangedSlot(std::uint32_t tabId);
    void TabTextChangedSlot(std::uint32_t tabId, const QString& text);
    void TabClosedSlot(std::uint32_t tabId);
    void PinSlot();
    void CopyTriggerSlot(std::uint32_t sourceId);
    void CopyMeasurementSlot(std::uint32_t sourceId, std::uint32_t destinationId);
    void CopyAnalyzersSlot(std::uint32_t sourceId, std::uint32_t destinationId);
    void CopyChannelsSlot(std::uint32_t sourceId, std::uint32_t destinationId);
    void CopyAllSettingsSlot(std::uint32_t sourceId, std::uint32_t destinationId);
    void RefreshTabIfShown(std::uint32_t tabId);
    // Makes the current tab's session the active one in the core and in the view.
    void ShowCurrentSession();
    // The pin, the start button and the title, all of which follow the current tab.
    void UpdateTabControls();
    void UpdateStartButton();
    void AddTab(const Session& session);
    // Gives the capture tab's session a tab of its own, and returns its id.
    std::uint32_t MoveCaptureToOwnTab();
    // The session must not be the core's active one.
    void DeleteSession(std::uint32_t sessionId);

    // Files
    FileResult LoadFile(const std::string& path);
    FileResult ImportIntermediateFile(const std::string& path);
    FileResult CheckCanAddTab() const;
    FileResult CheckShownSamples(const QString& errorTitle) const;
    void OpenCommandLineFile();

    // Each of these uses the ones above it.
    std::shared_ptr<DllSafeConditionImplementation> mDevicesChangedCondition;
    std::shared_ptr<DataFacade> mDataFacade;
    std::unique_ptr<ApiServer> mApi;
    ClientSessions mSessions;
    CaptureSetup mCaptureSetup;
    std::unique_ptr<PrimaryDisplay> mPrimaryDisplay;
    std::unique_ptr<AutomationServer> mAutomationServer;

    VorskTitleBar* mTitleBar = nullptr;
    // Says what the user should know and need not answer, such as settings that cannot be saved.
    NoticeStrip* mNotice = nullptr;
    QVBoxLayout* mContentLayout = nullptr;
    OptionsMenu* mOptionsMenu = nullptr;
    Screenshots* mScreenshots = nullptr;
    UpdateCheck* mUpdateCheck = nullptr;
    MakerAddresses mAddresses;
    // Stores this run in the settings file while the window is built, so that the start does not wait for the disk.
    std::jthread mRunCountSave;

    QPointer<ProgressDialog> mProgressDialog;
    // Set while a start waits for the user's answer about the sample rate.
    bool mIsStarting = false;
    bool mIsCollecting = false;
};
