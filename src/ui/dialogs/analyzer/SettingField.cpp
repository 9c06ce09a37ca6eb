#include "ui/dialogs/analyzer/SettingField.h"

#include "art/Palette.h"
#include "ui/dialogs/TooltipComboBox.h"
#include "ui/widgets/PlainText.h"
#include "ui/widgets/VorskStylableLabel.h"

#include <vorsk/AnalyzerSettingInterface.h>

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

#include <optional>
#include <sstream>

namespace {

// Sixteen channels and "None" show without scrolling.
constexpr int kMostVisibleItems = 17;
// Together they fill the dialog's width, so that the fields form one even column.
constexpr QSize kLeastLabelSize(120, 26);
constexpr QSize kLeastFieldSize(305, 26);

void AddRow(QFormLayout& form, const AnalyzerSettingInterface& setting, QWidget* control)
{
    auto* label = new VorskStylableLabel(QString::fromLatin1(setting.GetTitle()), form.parentWidget());
    label->SetTextColor(Palette::OnLight);
    label->setMinimumSize(kLeastLabelSize.expandedTo(label->sizeHint()));
    // Its size hint depends on the style that it gets with its parent.
    control->setParent(form.parentWidget());
    control->setToolTip(PlainToolTip(QString::fromLatin1(setting.GetToolTip())));
    control->setMinimumSize(kLeastFieldSize.expandedTo(control->sizeHint()));
    form.addRow(label, control);
}

TooltipComboBox* MakeComboBox()
{
    auto* combo = new TooltipComboBox;
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo->setMaxVisibleItems(kMostVisibleItems);
    return combo;
}

// Whatever follows the digits, such as a unit, is ignored.
std::optional<int> ParseLeadingInteger(const QString& text)
{
    std::istringstream stream(text.toStdString());
    stream.imbue(std::locale::classic());
    int value = 0;
    return stream >> value ? std::optional(value) : std::nullopt;
}

} // namespace

SettingField AddChannelToForm(QFormLayout& form, AnalyzerSettingInterfaceChannel& setting,
                              const std::vector<ChannelChoice>& choices, const Channel& selected)
{
    TooltipComboBox* combo = MakeComboBox();
    std::vector<Channel> channels;
    const auto addItem = [&](const Channel& channel, const QString& text) {
        channels.push_back(channel);
        combo->addItem(text);
        // Stored settings may name the channel of another device.
        if (channel.mChannelIndex == selected.mChannelIndex)
            combo->setCurrentIndex(combo->count() - 1);
    };
    for (const ChannelChoice& choice : choices) {
        addItem(choice.mChannel, choice.mText);
        if (!choice.mUsers.isEmpty()) {
            combo->setItemData(combo->count() - 1, QColor(Qt::gray), Qt::ForegroundRole);
            combo->SetItemToolTip(choice.mUsers, combo->count() - 1);
        }
    }
    if (setting.GetSelectionOfNoneIsAllowed())
        addItem(Channel(), "None");

    const auto write = [&setting, combo, channels] {
        const int item = combo->currentIndex();
        setting.SetChannel(item < 0 ? Channel() : channels[static_cast<std::size_t>(item)]);
        return QString();
    };
    AddRow(form, setting, combo);
    return {combo, write, [&setting, old = setting.GetChannel()] { setting.SetChannel(old); }};
}

SettingField AddNumberListToForm(QFormLayout& form, AnalyzerSettingInterfaceNumberList& setting)
{
    TooltipComboBox* combo = MakeComboBox();
    for (std::uint32_t item = 0; item < setting.GetListboxNumbersCount(); ++item) {
        combo->addItem(QString::fromLatin1(setting.GetListboxString(item)));
        combo->SetItemToolTip(QString::fromLatin1(setting.GetListboxTooltip(item)), combo->count() - 1);
        if (setting.GetListboxNumber(item) == setting.GetNumber())
            combo->setCurrentIndex(combo->count() - 1);
    }

    const auto write = [&setting, combo] {
        if (const int item = combo->currentIndex(); item >= 0)
            setting.SetNumber(setting.GetListboxNumber(static_cast<std::uint32_t>(item)));
        return QString();
    };
    AddRow(form, setting, combo);
    return {combo, write, [&setting, old = setting.GetNumber()] { setting.SetNumber(old); }};
}

SettingField AddIntegerToForm(QFormLayout& form, AnalyzerSettingInterfaceInteger& setting)
{
    auto* edit = new QLineEdit(QString::number(setting.GetInteger()));
    const auto write = [&setting, edit] {
        const std::optional<int> value = ParseLeadingInteger(edit->text());
        if (!value || *value < setting.GetMin() || *value > setting.GetMax())
            return QString("Please enter an integer in the range [%1, %2]").arg(setting.GetMin()).arg(setting.GetMax());
        setting.SetInteger(*value);
        return QString();
    };
    AddRow(form, setting, edit);
    return {edit, write, [&setting, old = setting.GetInteger()] { setting.SetInteger(old); }};
}

SettingField AddTextToForm(QFormLayout& form, AnalyzerSettingInterfaceText& setting)
{
    auto* edit = new QLineEdit(QString::fromLatin1(setting.GetText()));
    const auto write = [&setting, edit] {
        setting.SetText(edit->text().toLatin1().constData());
        return QString();
    };
    AddRow(form, setting, edit);
    return {edit, write, [&setting, old = std::string(setting.GetText())] { setting.SetText(old.c_str()); }};
}

SettingField AddBoolToForm(QFormLayout& form, AnalyzerSettingInterfaceBool& setting)
{
    auto* box = new QCheckBox(PlainCaption(QString::fromLatin1(setting.GetCheckBoxText())));
    box->setChecked(setting.GetValue());
    const auto write = [&setting, box] {
        setting.SetValue(box->isChecked());
        return QString();
    };
    AddRow(form, setting, box);
    return {box, write, [&setting, old = setting.GetValue()] { setting.SetValue(old); }};
}
