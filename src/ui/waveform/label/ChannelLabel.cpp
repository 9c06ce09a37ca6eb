// What a channel label shows. What it does is in ChannelLabelCommands.cpp.

#include "ui/waveform/label/ChannelLabel.h"

#include "art/Palette.h"
#include "core/ApiInterface.h"
#include "foundation/settings/TriggerSettings.h"
#include "ui/waveform/RowBackground.h"
#include "ui/waveform/label/ChannelLabelSideBar.h"
#include "ui/waveform/label/TriggerRole.h"
#include "ui/widgets/DragHotspot.h"
#include "ui/widgets/EditableLabel.h"
#include "ui/widgets/VorskBitmapButton.h"
#include "ui/widgets/VorskStylableLabel.h"

#include <QBoxLayout>
#include <QPainter>
#include <QResizeEvent>

namespace {

constexpr int kLabelWidth = 200;
constexpr int kAnalyzerTextWidth = 145;
constexpr QColor kAnalyzerTextColor{28, 28, 28};
constexpr const char* kNameToolTip = "The name of this input (Click to edit)";

QString ButtonPath(const QString& state, const QString& name)
{
    return QStringLiteral("channel_label/%1/%2.png").arg(state, name);
}

VorskBitmapButton* CreateButton(const QString& name, const QString& downState)
{
    return new VorskBitmapButton(nullptr, ButtonPath("normal", name), ButtonPath("normal", name),
                                 ButtonPath("hover", name), ButtonPath(downState, name));
}

} // namespace

ChannelLabel::ChannelLabel(std::shared_ptr<Session> session, const Channel& channel, ApiInterface* api, QWidget* parent)
    : QWidget(parent), mChannel(channel), mStore(std::move(session)), mApi(api),
      mSideBar(new ChannelLabelSideBar(static_cast<int>(channel.mChannelIndex)))
{
    CreateTexts();
    CreateButtons();
    CreateLayout();
    setFixedWidth(kLabelWidth);
    UpdateFromSession();
}

void ChannelLabel::CreateTexts()
{
    mNameLabel = new EditableLabel(nullptr, QStringLiteral("ChannelEditableLabel%1").arg(mChannel.mChannelIndex));
    mNameLabel->SetTextColor(Palette::OnDarkMuted);
    mNameLabel->SetFont("Roboto Medium", 12);
    mNameLabel->setToolTip(kNameToolTip);
    connect(mNameLabel, &EditableLabel::textChanged, this, &ChannelLabel::labelChanged);

    mSecondaryLabel = new VorskStylableLabel;
    mSecondaryLabel->setObjectName("ChannelAnalyzers");
    mSecondaryLabel->SetTextColor(kAnalyzerTextColor);
    mSecondaryLabel->SetFont("Roboto Medium", 10);
    mSecondaryLabel->setToolTip(kNameToolTip);
}

void ChannelLabel::CreateButtons()
{
    mTriggerButton = CreateButton("trigger_button/trigger", "down");
    mSettingsButton = CreateButton("settings", "hover");
    mNextTriggerButton = CreateButton("trigger_button/next", "hover");
    mPreviousTriggerButton = CreateButton("trigger_button/previous", "hover");
    mTriggerButton->setObjectName("ChannelTriggerButton");
    mSettingsButton->setObjectName("ChannelSettingsButton");
    mNextTriggerButton->setObjectName("NextTriggerButton");
    mPreviousTriggerButton->setObjectName("PreviousTriggerButton");

    connect(mTriggerButton, &VorskButton::mouseClicked, this, &ChannelLabel::triggerButtonDownSlot);
    connect(mSettingsButton, &VorskButton::mouseClicked, this, &ChannelLabel::optionsButtonDownSlot);
    connect(mNextTriggerButton, &VorskButton::mouseClicked, this, &ChannelLabel::NextTriggerClicked);
    connect(mPreviousTriggerButton, &VorskButton::mouseClicked, this, &ChannelLabel::PreviousTriggerClicked);
}

void ChannelLabel::CreateLayout()
{
    auto* hotspot = new DragHotspot;
    hotspot->setObjectName(QStringLiteral("ChannelDragHotSpot%1").arg(mChannel.mChannelIndex));
    hotspot->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* nameRow = new QHBoxLayout(hotspot);
    nameRow->setContentsMargins(0, 0, 10, 0);
    nameRow->setSpacing(0);
    nameRow->addWidget(mNameLabel, 1, Qt::AlignVCenter);
    // Keeps the buttons at the right while the name is hidden.
    nameRow->addStretch(0);
    nameRow->addWidget(mSettingsButton);
    nameRow->addSpacing(5);
    nameRow->addWidget(mPreviousTriggerButton);
    nameRow->addWidget(mTriggerButton);
    nameRow->addWidget(mNextTriggerButton);

    auto* column = new QVBoxLayout;
    // On a low screen this gives way, by as much with analyzers as without.
    column->addSpacerItem(new QSpacerItem(0, 6, QSizePolicy::Minimum, QSizePolicy::Maximum));
    QSizePolicy keepsItsRoom = mSecondaryLabel->sizePolicy();
    keepsItsRoom.setRetainSizeWhenHidden(true);
    mSecondaryLabel->setSizePolicy(keepsItsRoom);
    column->addWidget(hotspot);
    column->addSpacing(2);
    column->addWidget(mSecondaryLabel, 0, Qt::AlignLeft);
    column->addSpacing(1);
    column->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(mSideBar);
    layout->addSpacing(5);
    layout->addLayout(column);
}

void ChannelLabel::UpdateFromSession()
{
    mNameLabel->setText(QString::fromStdString(GetOwnSettings().mLabel));
    UpdateAnalyzerLine();
    UpdateTriggerButtons();
}

void ChannelLabel::SetNameLabelHidden(bool hidden)
{
    mNameLabel->setHidden(hidden);
}

void ChannelLabel::UpdateAnalyzerLine()
{
    QStringList uses;
    for (const auto& [index, pluginName] : mApi->GetAnalyzers()) {
        const std::map<Channel, std::string> channels = mApi->GetAnalyzerChannels(index);
        if (const auto use = channels.find(mChannel); use != channels.end()) {
            const std::string givenName = mStore.GetAnalyzerClientName(index);
            uses << QString::fromStdString((givenName.empty() ? pluginName : givenName) + " - " + use->second);
        }
    }
    mSecondaryLabel->SetElidedText(uses.join(", "), Qt::ElideRight, kAnalyzerTextWidth);
    // The style sheet puts the text on a chip, which must not show empty.
    mSecondaryLabel->setHidden(uses.isEmpty());
}

void ChannelLabel::UpdateTriggerButtons()
{
    const std::shared_ptr<TriggerSettings> trigger = mStore.GetTriggerSettings();
    const bool showArrows = trigger->GetTriggerChannel() == mChannel && !mTriggerButton->GetForceDown();
    mNextTriggerButton->setVisible(showArrows);
    mPreviousTriggerButton->setVisible(showArrows);

    const QString name = "trigger_button/" + GetTriggerRoleName(*trigger, mChannel);
    mTriggerButton->UpdateImages(ButtonPath("normal", name), ButtonPath("normal", name), ButtonPath("hover", name),
                                 ButtonPath("down", name));
}

void ChannelLabel::enterEvent(QEnterEvent*)
{
    mHovered = true;
    mSideBar->SetHoverState();
    update();
}

void ChannelLabel::leaveEvent(QEvent*)
{
    mHovered = false;
    mSideBar->UnsetHoverState();
    update();
}

void ChannelLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawRowBackground(painter, size(), mHovered ? "channel_label/hover" : "channel_label/normal", "center");
}

void ChannelLabel::resizeEvent(QResizeEvent* event)
{
    const int oldWidth = event->oldSize().width();
    if (oldWidth > 0 && width() > 0 && width() != oldWidth)
        emit WidthChangedSlot();
}
