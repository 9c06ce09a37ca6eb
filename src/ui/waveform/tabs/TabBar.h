#pragma once

#include "ui/waveform/tabs/Tab.h"
#include "ui/waveform/tabs/TabLayout.h"

#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

class CaptureTab;
class StandardTab;
class VorskBitmapButton;

// The capture tab and, to its right, one tab per kept capture. Tabs narrow and then scroll as their number grows, and
// the active one can be dragged to another place. The bar only reports what the user asks for: the main window does
// the work and answers through the slots, which emit nothing.
class TabBar : public QWidget {
    Q_OBJECT

public:
    explicit TabBar(QWidget* parent = nullptr);

    // The new tab is the rightmost, and not active.
    void AddTabSlot(std::uint32_t tabId, const QString& text);
    // Not for the active tab.
    void RemoveTabSlot(std::uint32_t tabId);
    void SetActiveTabSlot(std::uint32_t tabId);

    void ShowPinSlot();
    void HidePinSlot();
    void HideMenusSlot();

    QSize minimumSizeHint() const override;

signals:
    void ActiveTabChangedSignal(std::uint32_t tabId);
    // The tab need not be the active one: an edit also ends when the user turns to another tab.
    void TabTextChangedSignal(std::uint32_t tabId, const QString& text);
    // The tab is still in the bar, but no longer active.
    void TabClosedSignal(std::uint32_t tabId);
    void PinSignal();
    void CopyTriggerSignal(std::uint32_t sourceId);
    void CopyMeasurementSignal(std::uint32_t sourceId, std::uint32_t destinationId);
    void CopyAnalyzersSignal(std::uint32_t sourceId, std::uint32_t destinationId);
    void CopyChannelsSignal(std::uint32_t sourceId, std::uint32_t destinationId);
    void CopyAllSettingsSignal(std::uint32_t sourceId, std::uint32_t destinationId);
    void CloseMenusSignal();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Motion { Jump, Slide };

    void TabClickedSlot(std::uint32_t tabId);
    void TabTextChangedSlot(const StandardTab& tab);
    void TabClosedSlot(std::uint32_t tabId);
    void LeftButtonClickedSlot();
    void RightButtonClickedSlot();

    void Relayout(Motion motion = Motion::Jump);
    void UpdateTabsOnScreen();
    void UpdateTabVisibility();
    void UpdateTabStates();
    void UpdateTabWidths();
    void PlaceTabs(Motion motion);
    void PlaceScrollButtons();
    void UpdateStacking();
    void UpdateCopyDestinations();

    int GetTabCount() const { return static_cast<int>(mTabs.size()); }
    // -1 for the capture tab, and for a tab that is gone.
    int FindTab(std::uint32_t tabId) const;
    int GetSlotX(int index) const;
    int GetTabSpaceRight() const;

    CaptureTab* mCaptureTab;
    VorskBitmapButton* mLeftButton;
    VorskBitmapButton* mRightButton;
    // From left to right.
    std::vector<StandardTab*> mTabs;
    TabWindow mOnScreen;
    int mStandardTabWidthPx = 0;
    std::uint32_t mActiveTabId = kCaptureTabId;
    std::uint32_t mPreviousTabId = kCaptureTabId;
    // From the active tab's left edge to the mouse, while that tab is dragged.
    std::optional<int> mDragGrabOffset;
};
