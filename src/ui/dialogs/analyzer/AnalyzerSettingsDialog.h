#pragma once

#include "foundation/settings/ChannelSettings.h"
#include "ui/dialogs/VorskDialog.h"
#include "ui/dialogs/analyzer/SettingField.h"

#include <cstdint>
#include <vector>

class ApiInterface;
class QFormLayout;

// The settings form of one analyzer of the active set, with a row for each setting that its plug-in describes. It is
// accepted once the core has applied the settings; until then the analyzer is as it was. Reject it before the active
// set changes.
class AnalyzerSettingsDialog : public VorskDialog {
    Q_OBJECT

public:
    // The channels are those to choose from, and the channel settings supply their names.
    AnalyzerSettingsDialog(ApiInterface* api, std::uint32_t analyzerIndex, const std::vector<Channel>& channels,
                           const ChannelSettingsMap& channelSettings);

private:
    void FillForm(QFormLayout& form, const std::vector<Channel>& channels, const ChannelSettingsMap& channelSettings);
    void SaveSlot();
    // Stops at the first field that holds no acceptable value, and says what is wrong with it.
    QString WriteInterfacesFromForm();

    ApiInterface* mApi;
    std::uint32_t mAnalyzerIndex;
    std::vector<SettingField> mFields;
};
