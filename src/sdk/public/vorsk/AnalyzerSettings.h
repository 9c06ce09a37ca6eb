#pragma once

#include <vorsk/AnalyzerSettingInterface.h>
#include <vorsk/Channel.h>
#include <vorsk/DisplayBase.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct ExportFileType {
    std::string mDescription;
    std::string mExtension; // Without the dot.
};

// The settings of one analyzer: the rows of its form, its export options and its display base.
//
// A plug-in declares its rows with Add and gets checking, saving and loading for free. Each row holds an edited value,
// which the form reads and writes, and an applied value, which is the one decoded with and saved. The channel and
// display base queries may be made from any thread; the rest belongs to the controlling thread. Indexes must be below
// their count. Returned texts belong to the settings.
class AnalyzerSettings {
public:
    virtual ~AnalyzerSettings();

    // Applies all the edited values, or none: then it answers false and GetSaveErrorMessage gives the reason.
    virtual bool ApplyInterfaces();

    // Sets both values of every row from a text of SaveText. Any text is safe: a row that it does not mention, or
    // gives an impossible value, gets its default.
    virtual void LoadText(const char* text);

    // The applied values as one line of printable ASCII, good until the next call.
    virtual const char* SaveText();

    const char* GetSaveErrorMessage() const;

    std::uint32_t GetSettingsInterfacesCount() const;
    AnalyzerSettingInterface* GetSettingsInterface(std::uint32_t index) const;

    // The applied value of each channel row. Only an optional row that is left unset is not in use.
    std::uint32_t GetChannelsCount() const;
    Channel GetChannel(std::uint32_t index, std::string& label, bool& inUse) const;

    std::uint32_t GetExportOptionsCount() const;
    void GetExportOption(std::uint32_t index, std::uint32_t& optionId, std::string& name) const;

    // An option that does not exist has no file types.
    std::uint32_t GetFileExtensionCount(std::uint32_t optionId) const;
    void GetFileExtension(std::uint32_t optionId, std::uint32_t index, std::string& description,
                          std::string& extension) const;

    bool GetUseSystemDisplayBase() const { return mUseSystemDisplayBase; }
    void SetUseSystemDisplayBase(bool use) { mUseSystemDisplayBase = use; }
    DisplayBase GetAnalyzerDisplayBase() const { return mDisplayBase; }
    void SetAnalyzerDisplayBase(DisplayBase base) { mDisplayBase = base; }

protected:
    AnalyzerSettings();

    // Appends a row to the form. Call it only while the settings are being constructed.
    template <class Interface, class... Arguments>
    Interface& Add(SettingCaption caption, Arguments&&... arguments)
    {
        mInterfaces.push_back(std::make_unique<Interface>(std::move(caption), std::forward<Arguments>(arguments)...));
        return static_cast<Interface&>(*mInterfaces.back());
    }

    void OfferExport(std::uint32_t optionId, std::string name, std::vector<ExportFileType> fileTypes);

    // Offers the usual export, comma-separated values, as option 0.
    void OfferCsvExport();

    // Why the edited values do not go together, or nothing. Asked once each row is acceptable on its own and no
    // channel is chosen twice.
    virtual std::string Objection() const;

private:
    struct ExportOption {
        std::uint32_t mId;
        std::string mName;
        std::vector<ExportFileType> mFileTypes;
    };

    std::vector<const AnalyzerSettingInterfaceChannel*> ChannelRows() const;
    const std::vector<ExportFileType>& FileTypesOf(std::uint32_t optionId) const;
    std::string FirstObjection() const;

    std::vector<std::unique_ptr<AnalyzerSettingInterface>> mInterfaces;
    std::vector<ExportOption> mExportOptions;
    std::string mErrorMessage;
    std::string mSavedText;
    std::atomic<bool> mUseSystemDisplayBase = true;
    std::atomic<DisplayBase> mDisplayBase = DisplayBase::Hexadecimal;
};
