#include "ui/dialogs/analyzer/AnalyzerSettingsDialog.h"

#include "art/Palette.h"
#include "core/ApiInterface.h"
#include "ui/dialogs/analyzer/ChannelUsage.h"
#include "ui/widgets/Notice.h"
#include "ui/widgets/PlainText.h"
#include "ui/widgets/StylablePushButton.h"
#include "ui/widgets/VorskStylableLabel.h"

#include <vorsk/AnalyzerSettingInterface.h>

#include <QBoxLayout>
#include <QFormLayout>

#include <algorithm>
#include <utility>

namespace {

constexpr int kLeastWidth = 450;
constexpr int kMargin = 10;
constexpr int kSpacing = 5;
// Together they fill the dialog's width, so that the fields form one even column.
constexpr QSize kLeastLabelSize(120, 26);
constexpr QSize kLeastFieldSize(kLeastWidth - 2 * kMargin - kSpacing - kLeastLabelSize.width(), 26);

std::vector<AnalyzerSettingInterface*> GetSettings(ApiInterface& api, std::uint32_t analyzerIndex)
{
    std::vector<AnalyzerSettingInterface*> settings;
    for (std::int32_t position = 0; position < api.GetNumAnalyzerSettingInterfaces(analyzerIndex); ++position)
        settings.push_back(api.GetAnalyzerSettingInterface(analyzerIndex, position));
    return settings;
}

bool HasChosenChannel(const AnalyzerSettingInterface* setting)
{
    return setting->GetType() == AnalyzerInterfaceTypeId::Channel &&
           static_cast<const AnalyzerSettingInterfaceChannel*>(setting)->GetChannel() != Channel();
}

std::vector<ChannelChoice> ListChannels(const std::vector<Channel>& channels, const ChannelSettingsMap& channelSettings,
                                        const ChannelUsage& usage)
{
    std::vector<ChannelChoice> choices;
    for (const Channel& channel : channels) {
        const auto found = channelSettings.find(channel);
        const std::string label = found == channelSettings.end() ? ChannelSettings().mLabel : found->second.mLabel;
        const std::string text = std::to_string(channel.mChannelIndex) + " - '" + label + "'  ";
        choices.push_back({channel, QString::fromStdString(text), usage.Describe(channel)});
    }
    return choices;
}

} // namespace

AnalyzerSettingsDialog::AnalyzerSettingsDialog(ApiInterface* api, std::uint32_t analyzerIndex,
                                               const std::vector<Channel>& channels,
                                               const ChannelSettingsMap& channelSettings)
    : VorskDialog(false), mApi(api), mAnalyzerIndex(analyzerIndex)
{
    SetTitle("Analyzer Settings");
    SetWidth(kLeastWidth);

    auto* layout = new QVBoxLayout(ContentWidget());
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addSpacing(kMargin);
    layout->addLayout(CreateForm(channels, channelSettings));

    auto* saveButton = new StylablePushButton("Save", ContentWidget());
    auto* cancelButton = new StylablePushButton("Cancel", ContentWidget());
    saveButton->setDefault(true);
    connect(saveButton, &QPushButton::clicked, this, &AnalyzerSettingsDialog::SaveSlot);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    buttons->setSpacing(kSpacing);
    buttons->addStretch(1);
    buttons->addWidget(saveButton, 0, Qt::AlignVCenter);
    buttons->addWidget(cancelButton, 0, Qt::AlignVCenter);
    layout->addLayout(buttons);
}

QFormLayout* AnalyzerSettingsDialog::CreateForm(const std::vector<Channel>& channels,
                                                const ChannelSettingsMap& channelSettings)
{
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->setFormAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    form->setSpacing(kSpacing);

    const std::vector<AnalyzerSettingInterface*> settings = GetSettings(*mApi, mAnalyzerIndex);
    const ChannelUsage usage(*mApi, mAnalyzerIndex);
    const std::vector<ChannelChoice> choices = ListChannels(channels, channelSettings, usage);
    const bool proposeChannels = std::ranges::none_of(settings, HasChosenChannel);
    std::size_t proposalCount = 0;

    for (AnalyzerSettingInterface* setting : settings) {
        switch (setting->GetType()) {
        case AnalyzerInterfaceTypeId::Channel: {
            auto& row = static_cast<AnalyzerSettingInterfaceChannel&>(*setting);
            const Channel selected = proposeChannels ? usage.Propose(channels, proposalCount++) : row.GetChannel();
            AddRow(*form, row, MakeChannelField(row, choices, selected));
            break;
        }
        case AnalyzerInterfaceTypeId::NumberList:
            AddRow(*form, *setting, MakeNumberListField(static_cast<AnalyzerSettingInterfaceNumberList&>(*setting)));
            break;
        case AnalyzerInterfaceTypeId::Integer:
            AddRow(*form, *setting, MakeIntegerField(static_cast<AnalyzerSettingInterfaceInteger&>(*setting)));
            break;
        case AnalyzerInterfaceTypeId::Text:
            AddRow(*form, *setting, MakeTextField(static_cast<AnalyzerSettingInterfaceText&>(*setting)));
            break;
        case AnalyzerInterfaceTypeId::Bool:
            AddRow(*form, *setting, MakeBoolField(static_cast<AnalyzerSettingInterfaceBool&>(*setting)));
            break;
        }
    }
    return form;
}

void AnalyzerSettingsDialog::AddRow(QFormLayout& form, const AnalyzerSettingInterface& setting, SettingField field)
{
    auto* label = new VorskStylableLabel(QString::fromLatin1(setting.GetTitle()), ContentWidget());
    label->SetTextColor(Palette::OnLight);
    label->setMinimumSize(kLeastLabelSize.expandedTo(label->sizeHint()));
    // The keyboard visits the fields in the order in which they get their parent.
    field.mWidget->setParent(ContentWidget());
    field.mWidget->setToolTip(PlainToolTip(QString::fromLatin1(setting.GetToolTip())));
    field.mWidget->setMinimumSize(kLeastFieldSize.expandedTo(field.mWidget->sizeHint()));
    form.addRow(label, field.mWidget);
    mFields.push_back(std::move(field));
}

void AnalyzerSettingsDialog::SaveSlot()
{
    const std::optional<QString> refusal = Apply();
    if (!refusal) {
        accept();
        return;
    }
    // Left in the settings, these values would be applied by the next change of device even after a cancel.
    for (const SettingField& field : mFields)
        field.mRestore();
    ShowPlainNotice(this, QMessageBox::Warning, "A Setting is Invalid", *refusal);
}

std::optional<QString> AnalyzerSettingsDialog::Apply()
{
    for (const SettingField& field : mFields) {
        if (const QString objection = field.mWrite(); !objection.isEmpty()) {
            field.mWidget->setFocus();
            return objection;
        }
    }
    std::string error;
    if (!mApi->ApplyAnalyzerSettings(mAnalyzerIndex, error))
        return QString::fromStdString(error);
    return std::nullopt;
}
