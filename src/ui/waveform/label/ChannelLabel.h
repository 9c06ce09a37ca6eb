#pragma once

#include "ui/waveform/label/ChannelStore.h"
#include "ui/widgets/ReopenGuard.h"

#include <vorsk/Channel.h>

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ApiInterface;
class ChannelLabelSideBar;
class EditableLabel;
class RowOrder;
class Session;
class VorskBitmapButton;
class VorskStylableLabel;

// The left end of a channel's row: its number, name and analyzers, and the buttons for its display settings and its
// part in the trigger. Every edit goes straight into the ChannelStore.
class ChannelLabel : public QWidget {
    Q_OBJECT

public:
    // Without a session the label edits the settings for the next capture.
    ChannelLabel(std::shared_ptr<Session> session, const Channel& channel, ApiInterface* api,
                 QWidget* parent = nullptr);

    void UpdateFromSession();
    void SetNameLabelHidden(bool hidden);

signals:
    // The order, visibility or size of the rows may have changed, or the trigger pop-over has closed.
    void channelSettingChangedSignal();
    void TriggerChangedSignal();
    void NextTriggerClicked();
    void PreviousTriggerClicked();
    void WidthChangedSlot();

public slots:
    void labelChanged(const QString& text);
    void optionsButtonDownSlot();
    void triggerButtonDownSlot();
    void triggerAboutToHideSlot();
    // The last visible row stays.
    void hideSlot();
    void showAllSlot();
    void resetEverythingSlot();
    void moveUpSlot();
    void moveDownSlot();
    void hideShowChannelLabelSlot();
    void setScaleSlot(double scale);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ChannelSettings GetOwnSettings() const;
    RowOrder GetRowOrder() const;
    void CreateTexts();
    void CreateButtons();
    void CreateLayout();
    void UpdateAnalyzerLine();
    void UpdateTriggerButtons();
    void EditOwnSettings(const std::function<void(ChannelSettings&)>& edit);
    void SwapPlacesWith(const std::optional<Channel>& partner);
    void SaveAndReport();

    Channel mChannel;
    ChannelStore mStore;
    ApiInterface* mApi;
    ChannelLabelSideBar* mSideBar = nullptr;
    EditableLabel* mNameLabel = nullptr;
    VorskStylableLabel* mSecondaryLabel = nullptr;
    VorskBitmapButton* mSettingsButton = nullptr;
    VorskBitmapButton* mTriggerButton = nullptr;
    VorskBitmapButton* mNextTriggerButton = nullptr;
    VorskBitmapButton* mPreviousTriggerButton = nullptr;
    ReopenGuard mTriggerReopenGuard;
    bool mHovered = false;
};
