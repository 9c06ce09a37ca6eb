#include "ui/waveform/label/ChannelSettingsPopover.h"

#include "art/Palette.h"
#include "ui/widgets/SegmentedControl.h"
#include "ui/widgets/VorskStretchableButton.h"
#include "ui/widgets/VorskStylableLabel.h"

#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

constexpr std::array kScales{1.0, 2.0, 4.0, 8.0};

} // namespace

ChannelSettingsPopover::ChannelSettingsPopover(QWidget* anchor, const RowCommands& commands, double sizeScale)
    : Popover(anchor, PinSide::Left, PinPosition::Start)
{
    SetContentsMargins(3, 8, 3, 5);
    ContentLayout()->setSpacing(5);
    AddHeader(sizeScale);
    AddCommand("Show All Channels", commands.mCanShowAll, &ChannelSettingsPopover::showAllClicked);
    AddCommand("Hide This Channel", commands.mCanHide, &ChannelSettingsPopover::hideClicked);
    AddCommand("Reset All Channels", true, &ChannelSettingsPopover::resetAllClicked);
    AddCommand("Move Channel Up", commands.mCanMoveUp, &ChannelSettingsPopover::MoveChannelUp);
    AddCommand("Move Channel Down", commands.mCanMoveDown, &ChannelSettingsPopover::MoveChannelDown);
    setFixedWidth(169);
    adjustSize();
}

void ChannelSettingsPopover::AddHeader(double sizeScale)
{
    auto* title = new VorskStylableLabel("Channel Settings");
    title->SetTextColor(Palette::OnLightDisabled);
    title->SetFont("Lucida Grande", 12);

    auto* sizes = new SegmentedControl(nullptr, false);
    for (const double scale : kScales)
        sizes->addItem(QStringLiteral("%1x").arg(scale));
    const auto current = std::ranges::find(kScales, sizeScale);
    sizes->setCurrentIndex(current == kScales.end() ? 0 : static_cast<int>(current - kScales.begin()));
    connect(sizes, &SegmentedControl::currentIndexChanged, this, &ChannelSettingsPopover::sizeChangedSlot);

    auto* header = new QVBoxLayout;
    header->setContentsMargins(3, 0, 3, 1); // in line with the commands' text
    header->addWidget(title);
    header->addWidget(sizes);
    ContentLayout()->addLayout(header);
}

void ChannelSettingsPopover::AddCommand(const QString& text, bool enabled, void (ChannelSettingsPopover::*signal)())
{
    VorskStretchableButton* row = CreateActionButton(text);
    row->setEnabled(enabled);
    connect(row, &VorskButton::mouseClicked, this, signal);
    connect(row, &VorskButton::mouseClicked, this, &QWidget::close);
    ContentLayout()->addWidget(CreateSeparator());
    ContentLayout()->addWidget(row);
}

void ChannelSettingsPopover::sizeChangedSlot(int index)
{
    if (index >= 0 && index < std::ssize(kScales))
        emit sizeChanged(kScales[static_cast<std::size_t>(index)]);
    adjustSize();
}
