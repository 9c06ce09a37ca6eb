// The pop-overs of a channel label, and the edits that it makes to the store.

#include "ui/waveform/label/ChannelLabel.h"

#include "foundation/settings/Settings.h"
#include "ui/waveform/label/ChannelSettingsPopover.h"
#include "ui/waveform/label/RowOrder.h"
#include "ui/waveform/label/TriggerPopover.h"
#include "ui/widgets/VorskBitmapButton.h"

#include <utility>

void ChannelLabel::optionsButtonDownSlot()
{
    UpdateFromSession();
    auto* popover =
        new ChannelSettingsPopover(mSettingsButton, GetRowOrder().GetCommands(mChannel), GetOwnSettings().mSizeScale);
    connect(popover, &ChannelSettingsPopover::hideClicked, this, &ChannelLabel::hideSlot);
    connect(popover, &ChannelSettingsPopover::showAllClicked, this, &ChannelLabel::showAllSlot);
    connect(popover, &ChannelSettingsPopover::resetAllClicked, this, &ChannelLabel::resetEverythingSlot);
    connect(popover, &ChannelSettingsPopover::sizeChanged, this, &ChannelLabel::setScaleSlot);
    connect(popover, &ChannelSettingsPopover::MoveChannelUp, this, &ChannelLabel::moveUpSlot);
    connect(popover, &ChannelSettingsPopover::MoveChannelDown, this, &ChannelLabel::moveDownSlot);
    popover->show();
}

void ChannelLabel::triggerButtonDownSlot()
{
    if (!mTriggerReopenGuard.MayOpen())
        return;
    mTriggerButton->SetForceDown(true);
    UpdateFromSession();
    auto* popover =
        new TriggerPopover(mTriggerButton, PinSide::Left, PinPosition::Middle, mStore.GetTriggerSettings(), mChannel);
    connect(popover, &TriggerPopover::aboutToHide, this, &ChannelLabel::triggerAboutToHideSlot);
    connect(popover, &TriggerPopover::TriggerChangedSignal, this, &ChannelLabel::TriggerChangedSignal);
    popover->show();
}

void ChannelLabel::triggerAboutToHideSlot()
{
    mTriggerButton->SetForceDown(false);
    emit channelSettingChangedSignal();
    mTriggerReopenGuard.PopupClosed();
}

void ChannelLabel::labelChanged(const QString& text)
{
    EditOwnSettings([&](ChannelSettings& settings) { settings.mLabel = text.toStdString(); });
    Settings::GetInstance().Save();
}

void ChannelLabel::setScaleSlot(double scale)
{
    EditOwnSettings([scale](ChannelSettings& settings) { settings.mSizeScale = scale; });
    emit channelSettingChangedSignal();
}

void ChannelLabel::hideShowChannelLabelSlot()
{
    mStore.SetMinimizeChannelLabels(!mStore.GetMinimizeChannelLabels());
    emit channelSettingChangedSignal();
}

void ChannelLabel::hideSlot()
{
    if (!GetRowOrder().GetCommands(mChannel).mCanHide)
        return;
    EditOwnSettings([](ChannelSettings& settings) { settings.mMinimized = true; });
    SaveAndReport();
}

void ChannelLabel::showAllSlot()
{
    for (auto& [channel, settings] : mStore.GetChannelSettings()) {
        if (std::exchange(settings.mMinimized, false))
            mStore.StoreChannelSettings(channel, settings);
    }
    SaveAndReport();
}

void ChannelLabel::resetEverythingSlot()
{
    ChannelSettingsMap all = mStore.GetChannelSettings();
    std::uint32_t displayIndex = 0;
    for (const Channel& channel : mStore.GetChannels()) {
        // The colour and the size stay.
        ChannelSettings& settings = all[channel];
        settings.mDisplayIndex = displayIndex++;
        settings.mLabel = "Channel " + std::to_string(channel.mChannelIndex);
        settings.mMinimized = false;
        mStore.StoreChannelSettings(channel, settings);
    }
    mStore.SetHideFinders(false);
    mStore.SetMinimizeChannelLabels(false);
    mStore.GetTriggerSettings()->Reset();
    SaveAndReport();
}

void ChannelLabel::moveUpSlot()
{
    SwapPlacesWith(GetRowOrder().GetPartnerAbove(mChannel));
}

void ChannelLabel::moveDownSlot()
{
    SwapPlacesWith(GetRowOrder().GetPartnerBelow(mChannel));
}

void ChannelLabel::SwapPlacesWith(const std::optional<Channel>& partner)
{
    if (!partner) {
        emit channelSettingChangedSignal();
        return;
    }
    ChannelSettingsMap all = mStore.GetChannelSettings();
    std::swap(all[*partner].mDisplayIndex, all[mChannel].mDisplayIndex);
    mStore.StoreChannelSettings(*partner, all[*partner]);
    mStore.StoreChannelSettings(mChannel, all[mChannel]);
    SaveAndReport();
}

ChannelSettings ChannelLabel::GetOwnSettings() const
{
    return mStore.GetChannelSettings()[mChannel];
}

RowOrder ChannelLabel::GetRowOrder() const
{
    return {mStore.GetChannels(), mStore.GetChannelSettings()};
}

// The label keeps no copy of its settings: another label's command may have changed them since it last looked.
void ChannelLabel::EditOwnSettings(const std::function<void(ChannelSettings&)>& edit)
{
    ChannelSettings settings = GetOwnSettings();
    edit(settings);
    mStore.StoreChannelSettings(mChannel, settings);
}

void ChannelLabel::SaveAndReport()
{
    Settings::GetInstance().Save();
    emit channelSettingChangedSignal();
}
