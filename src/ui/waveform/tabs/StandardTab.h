#pragma once

#include "ui/waveform/tabs/Tab.h"
#include "ui/widgets/ReopenGuard.h"

#include <cstdint>
#include <vector>

class EditableLabel;
class QMenu;
class VorskBitmapButton;

// A tab that settings can be copied to.
struct CopyDestination {
    std::uint32_t mTabId;
    QString mName;
};

// The tab of a capture that the user has kept: its name, and a menu to close it or to copy its settings elsewhere.
class StandardTab : public Tab {
    Q_OBJECT

public:
    StandardTab(std::uint32_t tabId, QWidget* parent);

    // Only the active tab's name can be edited.
    void SetTabState(bool active) override;

    QString GetText() const;
    void SetText(const QString& text);

    // The menu leaves out this tab's own entry.
    void SetCopyDestinations(std::vector<CopyDestination> destinations);

    void HideMenuSlot();

signals:
    void textChangedSignal();
    void closeSignal();
    // To the capture tab.
    void CopyTriggerSignal(std::uint32_t sourceId);
    void CopyMeasurementSignal(std::uint32_t sourceId, std::uint32_t destinationId);
    void CopyAnalyzersSignal(std::uint32_t sourceId, std::uint32_t destinationId);
    void CopyChannelsSignal(std::uint32_t sourceId, std::uint32_t destinationId);
    void CopyAllSettingsSignal(std::uint32_t sourceId, std::uint32_t destinationId);

private:
    using CopySignal = void (StandardTab::*)(std::uint32_t, std::uint32_t);

    struct CopyMenu {
        QMenu* mMenu;
        CopySignal mSignal;
    };

    void CreateMenu();
    void CreateLayout();
    void FillCopyMenu(const CopyMenu& copyMenu);
    void MenuButtonDownSlot();
    void MenuAboutToHideSlot();

    EditableLabel* mNameLabel;
    VorskBitmapButton* mMenuButton;
    QMenu* mMenu;
    std::vector<CopyMenu> mCopyMenus;
    std::vector<CopyDestination> mCopyDestinations;
    ReopenGuard mReopenGuard;
};
