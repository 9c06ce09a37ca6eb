#include "ui/dialogs/analyzer/SettingField.h"

#include "ui/dialogs/TooltipComboBox.h"
#include "ui/widgets/PlainText.h"

#include <vorsk/AnalyzerSettingInterface.h>

#include <QCheckBox>
#include <QLineEdit>

#include <optional>
#include <sstream>

namespace {

// Sixteen channels and "None" show without scrolling.
constexpr int kMostVisibleItems = 17;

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

SettingField MakeChannelField(AnalyzerSettingInterfaceChannel& setting, const std::vector<ChannelChoice>& choices,
                              const Channel& selected)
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
    return {combo, write, [&setting, old = setting.GetChannel()] { setting.SetChannel(old); }};
}

SettingField MakeNumberListField(AnalyzerSettingInterfaceNumberList& setting)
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
    return {combo, write, [&setting, old = setting.GetNumber()] { setting.SetNumber(old); }};
}

SettingField MakeIntegerField(AnalyzerSettingInterfaceInteger& setting)
{
    auto* edit = new QLineEdit(QString::number(setting.GetInteger()));
    const auto write = [&setting, edit] {
        const std::optional<int> value = ParseLeadingInteger(edit->text());
        if (!value || *value < setting.GetMin() || *value > setting.GetMax())
            return QString("Please enter an integer in the range [%1, %2]").arg(setting.GetMin()).arg(setting.GetMax());
        setting.SetInteger(*value);
        return QString();
    };
    return {edit, write, [&setting, old = setting.GetInteger()] { setting.SetInteger(old); }};
}

SettingField MakeTextField(AnalyzerSettingInterfaceText& setting)
{
    auto* edit = new QLineEdit(QString::fromLatin1(setting.GetText()));
    const auto write = [&setting, edit] {
        setting.SetText(edit->text().toLatin1().constData());
        return QString();
    };
    return {edit, write, [&setting, old = std::string(setting.GetText())] { setting.SetText(old.c_str()); }};
}

SettingField MakeBoolField(AnalyzerSettingInterfaceBool& setting)
{
    auto* box = new QCheckBox(PlainCaption(QString::fromLatin1(setting.GetCheckBoxText())));
    box->setChecked(setting.GetValue());
    const auto write = [&setting, box] {
        setting.SetValue(box->isChecked());
        return QString();
    };
    return {box, write, [&setting, old = setting.GetValue()] { setting.SetValue(old); }};
}
