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
    // The slanted ends, the grip and the menu button take this much of a tab's width. The name may have the rest.
    static constexpr int kWidthBesideName = 52;

    StandardTab(std::uint32_t tabId, QWidget* parent);

    // Only the active tab's name can be edited.
    void SetTabState(bool active) override;

    QString GetText() const;
    void SetText(const QString& text);

    // The name shows as much of itself as `width` holds, and is elided only beyond it.
    void SetLabelWidth(int width);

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
