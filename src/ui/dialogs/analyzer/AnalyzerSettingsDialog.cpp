#include "ui/dialogs/analyzer/AnalyzerSettingsDialog.h"

#include "core/ApiInterface.h"
#include "ui/dialogs/analyzer/ChannelUsage.h"
#include "ui/widgets/Notice.h"
#include "ui/widgets/StylablePushButton.h"

#include <vorsk/AnalyzerSettingInterface.h>

#include <QBoxLayout>
#include <QFormLayout>

#include <algorithm>

namespace {

constexpr int kLeastWidth = 450;
constexpr int kMargin = 10;
constexpr int kSpacing = 5;

std::vector<AnalyzerSettingInterface*> GetSettings(ApiInterface& api, std::uint32_t analyzerIndex)
{
    std::vector<AnalyzerSettingInterface*> settings;
    const std::int32_t count = api.GetNumAnalyzerSettingInterfaces(analyzerIndex);
    for (std::int32_t position = 0; position < count; ++position)
        settings.push_back(api.GetAnalyzerSettingInterface(analyzerIndex, position));
    return settings;
}

// Channels are proposed only to an analyzer that has none at all.
bool DecideChannelAutoAssign(const std::vector<AnalyzerSettingInterface*>& settings)
{
    return std::ranges::none_of(settings, [](const AnalyzerSettingInterface* setting) {
        const auto* row = dynamic_cast<const AnalyzerSettingInterfaceChannel*>(setting);
        return row && row->GetChannel() != Channel();
    });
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
    auto* form = new QFormLayout;
    layout->addLayout(form);
    FillForm(*form, channels, channelSettings);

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

void AnalyzerSettingsDialog::FillForm(QFormLayout& form, const std::vector<Channel>& channels,
                                      const ChannelSettingsMap& channelSettings)
{
    form.setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form.setFormAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form.setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    form.setSpacing(kSpacing);

    const std::vector<AnalyzerSettingInterface*> settings = GetSettings(*mApi, mAnalyzerIndex);
    const ChannelUsage usage(*mApi, mAnalyzerIndex);
    const std::vector<ChannelChoice> choices = ListChannels(channels, channelSettings, usage);
    const bool proposeChannels = DecideChannelAutoAssign(settings);
    std::size_t proposalCount = 0;

    // Each row by its class, which the SDK defines and keeps final, and not by its GetType: that is the plug-in's
    // code, which the count above has already asked under guard, and a row of the plug-in's own may give any kind. A
    // row of none of these classes has no field.
    for (AnalyzerSettingInterface* setting : settings) {
        if (auto* row = dynamic_cast<AnalyzerSettingInterfaceChannel*>(setting)) {
            const Channel selected = proposeChannels ? usage.Propose(channels, proposalCount++) : row->GetChannel();
            mFields.push_back(AddChannelToForm(form, *row, choices, selected));
        } else if (auto* list = dynamic_cast<AnalyzerSettingInterfaceNumberList*>(setting)) {
            mFields.push_back(AddNumberListToForm(form, *list));
        } else if (auto* integer = dynamic_cast<AnalyzerSettingInterfaceInteger*>(setting)) {
            mFields.push_back(AddIntegerToForm(form, *integer));
        } else if (auto* text = dynamic_cast<AnalyzerSettingInterfaceText*>(setting)) {
            mFields.push_back(AddTextToForm(form, *text));
        } else if (auto* flag = dynamic_cast<AnalyzerSettingInterfaceBool*>(setting)) {
            mFields.push_back(AddBoolToForm(form, *flag));
        }
    }
}

void AnalyzerSettingsDialog::SaveSlot()
{
    QString refusal = WriteInterfacesFromForm();
    if (refusal.isEmpty()) {
        std::string error;
        if (mApi->ApplyAnalyzerSettings(mAnalyzerIndex, error))
            return accept();
        refusal = QString::fromStdString(error);
    }

    // Left in the settings, these values would be applied by the next change of device even after a cancel.
    for (const SettingField& field : mFields)
        field.mRestore();
    ShowPlainNotice(this, QMessageBox::Warning, "A Setting is Invalid", refusal);
}

QString AnalyzerSettingsDialog::WriteInterfacesFromForm()
{
    for (const SettingField& field : mFields) {
        if (QString objection = field.mWrite(); !objection.isEmpty()) {
            field.mWidget->setFocus();
            return objection;
        }
    }
    return {};
}
