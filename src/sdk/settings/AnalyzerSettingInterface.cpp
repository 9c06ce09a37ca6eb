#include <vorsk/AnalyzerSettingInterface.h>

#include "foundation/NumberText.h"

#include <algorithm>

namespace {

bool IsListed(const NumberChoices& choices, double number)
{
    return std::ranges::find(choices, number, &NumberChoice::mNumber) != choices.end();
}

double ListedOrFirst(const NumberChoices& choices, double number)
{
    return choices.empty() || IsListed(choices, number) ? number : choices.front().mNumber;
}

} // namespace

AnalyzerSettingInterface::AnalyzerSettingInterface(SettingCaption caption) : mCaption(std::move(caption)) {}

AnalyzerSettingInterface::~AnalyzerSettingInterface() = default;

std::string AnalyzerSettingInterface::Objection() const
{
    return {};
}

std::string AnalyzerSettingInterface::QuotedTitle() const
{
    std::string utf8 = "\"";
    for (const unsigned char latin1 : mCaption.mTitle) {
        if (latin1 >= 0x80)
            utf8 += static_cast<char>(0xC0 | latin1 >> 6);
        utf8 += static_cast<char>(latin1 >= 0x80 ? latin1 & 0xBF : latin1);
    }
    return utf8 + '"';
}

// ---- Channel

AnalyzerSettingInterfaceChannel::AnalyzerSettingInterfaceChannel(SettingCaption caption, ChannelNeed need)
    : SettingRow(std::move(caption), Channel()), mNeed(need)
{
}

AnalyzerInterfaceTypeId AnalyzerSettingInterfaceChannel::GetType() const
{
    return AnalyzerInterfaceTypeId::Channel;
}

std::string AnalyzerSettingInterfaceChannel::Objection() const
{
    if (mNeed == ChannelNeed::Required && mEdited == Channel())
        return "Please choose a channel for " + QuotedTitle() + ".";
    return {};
}

std::string AnalyzerSettingInterfaceChannel::Save() const
{
    const Channel channel = Applied();
    if (channel == Channel())
        return "none";
    return std::to_string(channel.mChannelIndex) + '@' + std::to_string(channel.mDeviceId);
}

std::optional<Channel> AnalyzerSettingInterfaceChannel::Parse(std::string_view saved) const
{
    const std::size_t at = saved.find('@');
    if (at == std::string_view::npos)
        return std::nullopt;
    const auto index = ParseInteger<std::uint32_t>(saved.substr(0, at));
    const auto deviceId = ParseInteger<std::uint64_t>(saved.substr(at + 1));
    if (!index || !deviceId)
        return std::nullopt;
    return Channel(*deviceId, *index);
}

// ---- Number list

AnalyzerSettingInterfaceNumberList::AnalyzerSettingInterfaceNumberList(SettingCaption caption,
                                                                       const NumberChoices& choices, double initial)
    : SettingRow(std::move(caption), ListedOrFirst(choices, initial))
{
    for (const NumberChoice& choice : choices) {
        if (!IsListed(mChoices, choice.mNumber))
            mChoices.push_back(choice);
    }
}

AnalyzerInterfaceTypeId AnalyzerSettingInterfaceNumberList::GetType() const
{
    return AnalyzerInterfaceTypeId::NumberList;
}

void AnalyzerSettingInterfaceNumberList::SetNumber(double number)
{
    if (IsListed(mChoices, number))
        mEdited = number;
}

std::string AnalyzerSettingInterfaceNumberList::Save() const
{
    return DoubleToText(Applied());
}

std::optional<double> AnalyzerSettingInterfaceNumberList::Parse(std::string_view saved) const
{
    const auto number = ParseDouble(saved);
    return number && IsListed(mChoices, *number) ? number : std::nullopt;
}

// ---- Integer

AnalyzerSettingInterfaceInteger::AnalyzerSettingInterfaceInteger(SettingCaption caption, int min, int max, int initial)
    : SettingRow(std::move(caption), initial), mMin(min), mMax(max)
{
}

AnalyzerInterfaceTypeId AnalyzerSettingInterfaceInteger::GetType() const
{
    return AnalyzerInterfaceTypeId::Integer;
}

std::string AnalyzerSettingInterfaceInteger::Objection() const
{
    if (mEdited < mMin || mEdited > mMax)
        return FormatText("%s must be between %d and %d.", QuotedTitle().c_str(), mMin, mMax);
    return {};
}

std::string AnalyzerSettingInterfaceInteger::Save() const
{
    return std::to_string(Applied());
}

std::optional<int> AnalyzerSettingInterfaceInteger::Parse(std::string_view saved) const
{
    const auto integer = ParseInteger<int>(saved);
    return integer && *integer >= mMin && *integer <= mMax ? integer : std::nullopt;
}

// ---- Text

AnalyzerSettingInterfaceText::AnalyzerSettingInterfaceText(SettingCaption caption, const std::string& initial)
    : SettingRow(std::move(caption), initial)
{
}

AnalyzerInterfaceTypeId AnalyzerSettingInterfaceText::GetType() const
{
    return AnalyzerInterfaceTypeId::Text;
}

std::string AnalyzerSettingInterfaceText::Save() const
{
    return Applied();
}

std::optional<std::string> AnalyzerSettingInterfaceText::Parse(std::string_view saved) const
{
    return std::string(saved);
}

// ---- Bool

AnalyzerSettingInterfaceBool::AnalyzerSettingInterfaceBool(SettingCaption caption, std::string checkBoxText,
                                                           bool initial)
    : SettingRow(std::move(caption), initial), mCheckBoxText(std::move(checkBoxText))
{
}

AnalyzerInterfaceTypeId AnalyzerSettingInterfaceBool::GetType() const
{
    return AnalyzerInterfaceTypeId::Bool;
}

std::string AnalyzerSettingInterfaceBool::Save() const
{
    return Applied() ? "1" : "0";
}

std::optional<bool> AnalyzerSettingInterfaceBool::Parse(std::string_view saved) const
{
    if (saved != "0" && saved != "1")
        return std::nullopt;
    return saved == "1";
}
