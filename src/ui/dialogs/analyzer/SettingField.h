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
class QWidget;

// The control for one of an analyzer's settings. The setting must outlive every call.
struct SettingField {
    // Still without a parent.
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

SettingField MakeChannelField(AnalyzerSettingInterfaceChannel& setting, const std::vector<ChannelChoice>& choices,
                              const Channel& selected);
SettingField MakeNumberListField(AnalyzerSettingInterfaceNumberList& setting);
SettingField MakeIntegerField(AnalyzerSettingInterfaceInteger& setting);
SettingField MakeTextField(AnalyzerSettingInterfaceText& setting);
SettingField MakeBoolField(AnalyzerSettingInterfaceBool& setting);
