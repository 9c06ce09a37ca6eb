#pragma once

#include <vorsk/Channel.h>

#include <QString>

#include <functional>
#include <vector>

class AnalyzerSettingInterfaceBool;
class AnalyzerSettingInterfaceChannel;
class AnalyzerSettingInterfaceInteger;
class AnalyzerSettingInterfaceNumberList;
class AnalyzerSettingInterfaceText;
class QFormLayout;
class QWidget;

// The control for one of an analyzer's settings. The setting must outlive every call.
struct SettingField {
    QWidget* mWidget = nullptr;
    // Writes the control's value into the setting, or else says what is wrong with it.
    std::function<QString()> mWrite;
    // Gives the setting back the value that it had when the field was made.
    std::function<void()> mRestore;
};

struct ChannelChoice {
    Channel mChannel;
    QString mText;
    // Who else reads the channel; empty when nobody does.
    QString mUsers;
};

// Each appends a row with the setting's title and its control. The form must already belong to a widget.
SettingField AddChannelToForm(QFormLayout& form, AnalyzerSettingInterfaceChannel& setting,
                              const std::vector<ChannelChoice>& choices, const Channel& selected);
SettingField AddNumberListToForm(QFormLayout& form, AnalyzerSettingInterfaceNumberList& setting);
SettingField AddIntegerToForm(QFormLayout& form, AnalyzerSettingInterfaceInteger& setting);
SettingField AddTextToForm(QFormLayout& form, AnalyzerSettingInterfaceText& setting);
SettingField AddBoolToForm(QFormLayout& form, AnalyzerSettingInterfaceBool& setting);
