#include <vorsk/AnalyzerSettings.h>

#include "sdk/settings/SettingsText.h"

#include <algorithm>

AnalyzerSettings::AnalyzerSettings() = default;

AnalyzerSettings::~AnalyzerSettings() = default;

bool AnalyzerSettings::ApplyInterfaces()
{
    mErrorMessage = FirstObjection();
    if (!mErrorMessage.empty())
        return false;
    for (const auto& row : mInterfaces)
        row->Apply();
    return true;
}

std::string AnalyzerSettings::FirstObjection() const
{
    for (const auto& row : mInterfaces) {
        if (std::string objection = row->Objection(); !objection.empty())
            return objection;
    }

    std::map<std::uint32_t, const AnalyzerSettingInterface*> rowOfChannel;
    for (const AnalyzerSettingInterfaceChannel* row : ChannelRows()) {
        if (row->GetChannel() == Channel())
            continue;
        const auto [earlier, isFirst] = rowOfChannel.emplace(row->GetChannel().mChannelIndex, row);
        if (!isFirst)
            return earlier->second->QuotedTitle() + " and " + row->QuotedTitle() + " need different channels.";
    }
    return Objection();
}

std::string AnalyzerSettings::Objection() const
{
    return {};
}

const char* AnalyzerSettings::GetSaveErrorMessage() const
{
    return mErrorMessage.c_str();
}

void AnalyzerSettings::LoadText(const char* text)
{
    const SavedValues values = ReadSettingsText(text ? text : "");
    for (const auto& row : mInterfaces) {
        const auto saved = values.find(row->mCaption.mKey);
        row->Load(saved == values.end() ? std::nullopt : std::optional(saved->second));
    }
}

const char* AnalyzerSettings::SaveText()
{
    SavedValues values;
    for (const auto& row : mInterfaces)
        values[row->mCaption.mKey] = row->Save();
    mSavedText = WriteSettingsText(values);
    return mSavedText.c_str();
}

std::uint32_t AnalyzerSettings::GetSettingsInterfacesCount() const
{
    return static_cast<std::uint32_t>(mInterfaces.size());
}

AnalyzerSettingInterface* AnalyzerSettings::GetSettingsInterface(std::uint32_t index) const
{
    return mInterfaces.at(index).get();
}

std::vector<const AnalyzerSettingInterfaceChannel*> AnalyzerSettings::ChannelRows() const
{
    std::vector<const AnalyzerSettingInterfaceChannel*> rows;
    for (const auto& row : mInterfaces) {
        // By the class, which is final, rather than GetType: a plug-in's own row may give any kind, or throw.
        if (const auto* channelRow = dynamic_cast<const AnalyzerSettingInterfaceChannel*>(row.get()))
            rows.push_back(channelRow);
    }
    return rows;
}

std::uint32_t AnalyzerSettings::GetChannelsCount() const
{
    return static_cast<std::uint32_t>(ChannelRows().size());
}

Channel AnalyzerSettings::GetChannel(std::uint32_t index, std::string& label, bool& inUse) const
{
    const AnalyzerSettingInterfaceChannel& row = *ChannelRows().at(index);
    const Channel channel = row.Applied();
    label = row.GetTitle();
    inUse = channel != Channel() || !row.GetSelectionOfNoneIsAllowed();
    return channel;
}

void AnalyzerSettings::OfferExport(std::uint32_t optionId, std::string name, std::vector<ExportFileType> fileTypes)
{
    mExportOptions.push_back({optionId, std::move(name), std::move(fileTypes)});
}

void AnalyzerSettings::OfferCsvExport()
{
    OfferExport(0, "Export as CSV file", {{"Comma-separated values ", "csv"}, {"Text ", "txt"}});
}

std::uint32_t AnalyzerSettings::GetExportOptionsCount() const
{
    return static_cast<std::uint32_t>(mExportOptions.size());
}

void AnalyzerSettings::GetExportOption(std::uint32_t index, std::uint32_t& optionId, std::string& name) const
{
    optionId = mExportOptions.at(index).mId;
    name = mExportOptions.at(index).mName;
}

const std::vector<ExportFileType>& AnalyzerSettings::FileTypesOf(std::uint32_t optionId) const
{
    static const std::vector<ExportFileType> none;
    const auto option = std::ranges::find(mExportOptions, optionId, &ExportOption::mId);
    return option == mExportOptions.end() ? none : option->mFileTypes;
}

std::uint32_t AnalyzerSettings::GetFileExtensionCount(std::uint32_t optionId) const
{
    return static_cast<std::uint32_t>(FileTypesOf(optionId).size());
}

void AnalyzerSettings::GetFileExtension(std::uint32_t optionId, std::uint32_t index, std::string& description,
                                        std::string& extension) const
{
    const ExportFileType& type = FileTypesOf(optionId).at(index);
    description = type.mDescription;
    extension = type.mExtension;
}
