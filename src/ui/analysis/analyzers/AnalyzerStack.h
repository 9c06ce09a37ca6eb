#pragma once

#include "ui/waveform/sidebar/SidebarFolder.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

class AnalyzerSettingsDialog;
class AnalyzerWidget;
class ApiInterface;
class MenuPopover;
class QAction;
class Session;
class SidebarList;
class ViewState;
class VorskBitmapButton;
struct AnalyzerExportOption;

// The "Analyzers" folder of the side bar: an entry for each analyzer of the active set, and the menu that adds one.
class AnalyzerStack : public SidebarFolder {
    Q_OBJECT

public:
    AnalyzerStack(QWidget* parent, ApiInterface* api, ViewState* viewState);
    ~AnalyzerStack() override;

    // Shows the analyzers of the session, which must be the core's active one, or for null those of the next capture.
    // Call it whenever the core's active set is replaced, before the event loop runs again. The entries follow
    // whatever is still being decoded.
    void SetSession(std::shared_ptr<Session> session);

    // Closes the add menu and cancels the settings form.
    void ClosePopoverSlot();

signals:
    // An analyzer's name or channels have changed, or it has come or gone.
    void ChannelLabelsChangedSignal();
    // The decoded results or their texts have changed through something that the user did.
    void AnalyzersChangedSignal();

private:
    void CreateAddMenu();
    QAction* CreatePluginAction(const std::string& pluginName);
    void AddEntry(std::uint32_t index);

    void AddButtonDownSlot();
    void AddAnalyzerSlot(const std::string& pluginName);
    void WarnOfLowSampleRate(std::uint32_t index);
    void ShowEditDialogSlot(AnalyzerWidget* entry);
    void OpenSettingsForm(std::uint32_t index, std::function<void(bool accepted)> onFinished);
    // Does nothing when the entry has gone since it asked.
    void ExportResultsSlot(const AnalyzerWidget* entry, const AnalyzerExportOption& option);
    void RemoveAnalyzerSlot(AnalyzerWidget* entry);
    void removeAllSlot();
    void AnnounceChange();
    void ShowFailure(std::uint32_t index, const QString& explanation);

    ApiInterface* mApi;
    ViewState* mViewState;
    std::shared_ptr<Session> mSession;

    VorskBitmapButton* mAddButton;
    MenuPopover* mAddMenu = nullptr;
    QAction* mRemoveAllAction = nullptr;
    SidebarList* mList;
    std::vector<AnalyzerWidget*> mAnalyzerWidgets;
    std::unique_ptr<AnalyzerSettingsDialog> mSettingsDialog;

    // By session id and analyzer index, so that returning to a tab does not bring up the same message again.
    std::set<std::tuple<std::uint32_t, std::uint32_t, QString>> mShownFailures;
};
