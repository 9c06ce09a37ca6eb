#include "ui/dialogs/device_setup/ChannelPanel.h"

#include "foundation/settings/DeviceSettings.h"
#include "ui/dialogs/device_setup/ChannelSelect.h"
#include "ui/widgets/SegmentedControl.h"
#include "ui/widgets/UIUtilities.h"

#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {
constexpr QColor kGround{229, 229, 229};
// That of the grid's caption, above it.
constexpr int kVoltageCaptionWidth = 87;
constexpr int kLongestClickDistance = 6;
} // namespace

ChannelPanel::ChannelPanel(QWidget* parent)
    : QWidget(parent), mGrid(new ChannelSelect(8, 8)), mVoltages(new SegmentedControl(nullptr, false))
{
    SetPaletteColor(*this, QPalette::Window, kGround);
    setAutoFillBackground(true);
    // A drag crosses buttons, so the panel takes the mouse for all of them.
    mGrid->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);
    layout->addWidget(mGrid);
    layout->addWidget(mVoltages);

    connect(mGrid, &ChannelSelect::ConfigChanged, this, &ChannelPanel::ApplyChannels);
    connect(mVoltages, &SegmentedControl::currentIndexChanged, this, &ChannelPanel::VoltageOptionChanged);
}

void ChannelPanel::ShowDevice(std::shared_ptr<DeviceSettings> device)
{
    mDevice = std::move(device);
    mDragging = false;
    // Showing it again lays the new buttons out at once, so that the owner can take its size.
    hide();
    ShowChannels();
    ShowVoltages();
    setVisible(mGrid->isVisibleTo(this) || mVoltages->isVisibleTo(this));
}

void ChannelPanel::mousePressEvent(QMouseEvent* event)
{
    const QPoint position = event->globalPosition().toPoint();
    if (event->button() != Qt::LeftButton || !mGrid->isVisible() || !mGrid->PressAt(position))
        return;
    mDragging = true;
    mStrayDistance = 0;
    mPressPosition = position;
}

void ChannelPanel::mouseMoveEvent(QMouseEvent* event)
{
    if (!mDragging)
        return;
    const QPoint position = event->globalPosition().toPoint();
    if (mStrayDistance <= kLongestClickDistance)
        mStrayDistance += (position - mPressPosition).manhattanLength();
    if (event->buttons() == Qt::LeftButton)
        SelectChannelsInRect(mPressPosition, position, false, false);
}

void ChannelPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !std::exchange(mDragging, false))
        return;
    const QPoint position = event->globalPosition().toPoint();
    if (event->modifiers().testFlag(Qt::ShiftModifier))
        SelectChannelsInRect(mLastClickPosition, position, true, true);
    else if (mStrayDistance > kLongestClickDistance)
        SelectChannelsInRect(mPressPosition, position, true, false);
    else
        mGrid->ClickAt(position);
    mLastClickPosition = position;
}

void ChannelPanel::ShowChannels()
{
    std::uint32_t analogCount = 0;
    bool allSelectable = true;
    for (std::uint32_t index = 0; index < mDevice->GetChannelCount(); ++index) {
        const ChannelConfiguration& channel = mDevice->Channel(index);
        analogCount += channel.HasAnalog();
        allSelectable &= channel.IsDigitalSelectable() && (!channel.HasAnalog() || channel.IsAnalogSelectable());
    }

    if (allSelectable) {
        ChannelSelection enabled;
        mDevice->GetEnabledChannelIndexes(enabled.digital, enabled.analog);
        mGrid->BuildGrid(analogCount, mDevice->GetChannelCount(), 0);
        mGrid->SetSelectedChannels(enabled);
    }
    mGrid->setVisible(allSelectable);
}

void ChannelPanel::ShowVoltages()
{
    mVoltages->Clear();
    if (mDevice->HasVoltageOptions()) {
        mVoltages->addItem("Voltage", false);
        mVoltages->SetFirstItemWidth(kVoltageCaptionWidth);
        for (const std::string& option : mDevice->GetVoltageOptions())
            mVoltages->addItem(QString::fromStdString(option));
        mVoltages->setCurrentIndex(mDevice->GetSavedDeviceSettings().mSelectedVoltageOption);
    }
    mVoltages->setVisible(mDevice->HasVoltageOptions());
}

// The grid shows only while every input is selectable, so its indexes are the device's.
void ChannelPanel::ApplyChannels()
{
    ChannelSelection selection = mGrid->GetSelectedChannels();
    if (selection == ChannelSelection()) {
        selection.digital = {0};
        mGrid->SetSelectedChannels(selection);
    }

    for (std::uint32_t index = 0; index < mDevice->GetChannelCount(); ++index) {
        ChannelConfiguration& channel = mDevice->Channel(index);
        channel.EnableDigital(std::ranges::count(selection.digital, index) != 0);
        if (channel.HasAnalog())
            channel.EnableAnalog(std::ranges::count(selection.analog, index) != 0);
    }
    emit ChannelsChanged();
}

void ChannelPanel::SelectChannelsInRect(QPoint start, QPoint end, bool commit, bool extend)
{
    mGrid->SelectInRect(QRect::span(start, end), start, commit, extend);
}
