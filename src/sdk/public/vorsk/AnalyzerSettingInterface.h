#pragma once

#include <vorsk/Channel.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum class AnalyzerInterfaceTypeId : int { Channel = 1, NumberList = 2, Integer = 3, Text = 4, Bool = 5 };

// The texts of a row, in Latin-1.
struct SettingCaption {
    std::string mKey; // Names the value in saved settings: never change it.
    std::string mTitle;
    std::string mToolTip;
};

// One row of an analyzer's settings form. The Get and Set operations of the five kinds work on the edited value.
class AnalyzerSettingInterface {
public:
    virtual ~AnalyzerSettingInterface();

    virtual AnalyzerInterfaceTypeId GetType() const = 0;
    const char* GetTitle() const { return mCaption.mTitle.c_str(); }
    const char* GetToolTip() const { return mCaption.mToolTip.c_str(); }

    // The title as it stands in an error message, which is UTF-8.
    std::string QuotedTitle() const;

protected:
    explicit AnalyzerSettingInterface(SettingCaption caption);

private:
    friend class AnalyzerSettings;

    // Why the edited value cannot be applied, or nothing.
    virtual std::string Objection() const;
    virtual void Apply() = 0;
    virtual std::string Save() const = 0;
    virtual void Load(const std::optional<std::string>& saved) = 0;

    SettingCaption mCaption;
};

// The edited and the applied value of a row.
template <class Value>
class SettingRow : public AnalyzerSettingInterface {
public:
    // The value to decode with. Any thread may ask.
    Value Applied() const
    {
        const std::lock_guard lock(mAppliedMutex);
        return mApplied;
    }

protected:
    SettingRow(SettingCaption caption, const Value& initial)
        : AnalyzerSettingInterface(std::move(caption)), mEdited(initial), mDefault(initial), mApplied(initial)
    {
    }

    Value mEdited;

private:
    // The value that Save wrote as `saved`; nothing when the row cannot hold it.
    virtual std::optional<Value> Parse(std::string_view saved) const = 0;

    void Apply() final
    {
        const std::lock_guard lock(mAppliedMutex);
        mApplied = mEdited;
    }

    void Load(const std::optional<std::string>& saved) final
    {
        mEdited = saved ? Parse(*saved).value_or(mDefault) : mDefault;
        Apply();
    }

    const Value mDefault;
    mutable std::mutex mAppliedMutex;
    Value mApplied;
};

enum class ChannelNeed { Required, Optional };

// A choice of channel, unset (Channel()) at first. The title also labels the channel beside the waveform.
class AnalyzerSettingInterfaceChannel final : public SettingRow<Channel> {
public:
    AnalyzerSettingInterfaceChannel(SettingCaption caption, ChannelNeed need);

    AnalyzerInterfaceTypeId GetType() const override;
    Channel GetChannel() const { return mEdited; }
    void SetChannel(const Channel& channel) { mEdited = channel; }
    bool GetSelectionOfNoneIsAllowed() const { return mNeed == ChannelNeed::Optional; }

private:
    std::string Objection() const override;
    std::string Save() const override;
    std::optional<Channel> Parse(std::string_view saved) const override;

    ChannelNeed mNeed;
};

struct NumberChoice {
    double mNumber;
    std::string mText;
    std::string mToolTip = {};
};
using NumberChoices = std::vector<NumberChoice>;

// A drop-down list. Its value is always exactly one of the listed numbers: a repeated number is left out of the list,
// an initial number that is not listed gives way to the first, and SetNumber ignores one that is not listed.
class AnalyzerSettingInterfaceNumberList final : public SettingRow<double> {
public:
    AnalyzerSettingInterfaceNumberList(SettingCaption caption, const NumberChoices& choices, double initial);

    AnalyzerInterfaceTypeId GetType() const override;
    double GetNumber() const { return mEdited; }
    void SetNumber(double number);

    // The applied number as the whole number or enumerator that it stands for.
    template <class Choice>
    Choice AppliedAs() const
    {
        return static_cast<Choice>(static_cast<int>(Applied()));
    }

    std::uint32_t GetListboxNumbersCount() const { return static_cast<std::uint32_t>(mChoices.size()); }
    std::uint32_t GetListboxStringsCount() const { return GetListboxNumbersCount(); }
    std::uint32_t GetListboxTooltipsCount() const { return GetListboxNumbersCount(); }
    double GetListboxNumber(std::uint32_t index) const { return mChoices.at(index).mNumber; }
    const char* GetListboxString(std::uint32_t index) const { return mChoices.at(index).mText.c_str(); }
    const char* GetListboxTooltip(std::uint32_t index) const { return mChoices.at(index).mToolTip.c_str(); }

private:
    std::string Save() const override;
    std::optional<double> Parse(std::string_view saved) const override;

    NumberChoices mChoices;
};

// A whole number between two inclusive bounds.
class AnalyzerSettingInterfaceInteger final : public SettingRow<int> {
public:
    AnalyzerSettingInterfaceInteger(SettingCaption caption, int min, int max, int initial);

    AnalyzerInterfaceTypeId GetType() const override;
    int GetInteger() const { return mEdited; }
    void SetInteger(int integer) { mEdited = integer; }
    int GetMin() const { return mMin; }
    int GetMax() const { return mMax; }

private:
    std::string Objection() const override;
    std::string Save() const override;
    std::optional<int> Parse(std::string_view saved) const override;

    int mMin;
    int mMax;
};

// A line of Latin-1 text.
class AnalyzerSettingInterfaceText final : public SettingRow<std::string> {
public:
    AnalyzerSettingInterfaceText(SettingCaption caption, const std::string& initial);

    AnalyzerInterfaceTypeId GetType() const override;
    const char* GetText() const { return mEdited.c_str(); }
    void SetText(const char* text) { mEdited = text; }

private:
    std::string Save() const override;
    std::optional<std::string> Parse(std::string_view saved) const override;
};

// A check box.
class AnalyzerSettingInterfaceBool final : public SettingRow<bool> {
public:
    AnalyzerSettingInterfaceBool(SettingCaption caption, std::string checkBoxText, bool initial);

    AnalyzerInterfaceTypeId GetType() const override;
    bool GetValue() const { return mEdited; }
    void SetValue(bool value) { mEdited = value; }
    const char* GetCheckBoxText() const { return mCheckBoxText.c_str(); }

private:
    std::string Save() const override;
    std::optional<bool> Parse(std::string_view saved) const override;

    std::string mCheckBoxText;
};
