#include "app/files/ClientSettings.h"

#include "core/ApiInterface.h"
#include "core/annotations/ChannelMeasurement.h"

ApiClientSettingsPc GetClientSettings(const Session& session, ApiInterface& api)
{
    ApiClientSettingsPc client;
    client.mZoom = session.GetZoom();
    client.mPan = session.GetPan();
    client.mLabelsMinimized = session.GetMinimizeChannelLabels();
    client.mFindersHidden = session.GetHideFinders();
    client.mChannelDisplaySettings = session.GetChannelSettings();
    client.mMetaDataSettings = session.GetMetaDataPanelSettings();
    client.mTriggerSetup = session.GetTriggerSettings();
    for (const auto& [index, pluginName] : api.GetAnalyzers()) {
        const std::string name = session.GetAnalyzerClientName(index);
        client.mAnalyzerLabels.push_back(name.empty() ? pluginName : name);
    }
    client.mBookmarkList = session.GetBookmarks();
    client.mTimingMarkerList = session.GetTimingMarkers();
    client.mMeasurementList = session.GetMeasurements();
    return client;
}

std::shared_ptr<Session> MakeClientSession(const CaptureSettings& capture, const ApiClientSettingsPc& client,
                                           ApiInterface& api)
{
    const auto session = std::make_shared<Session>(api.GetActiveSessionId(), capture);
    session->SetZoom(client.mZoom);
    session->SetPan(client.mPan);
    session->SetMinimizeChannelLabels(client.mLabelsMinimized);
    session->SetHideFinders(client.mFindersHidden);
    session->SetAllChannelSettings(client.mChannelDisplaySettings);
    session->SetMetaDataPanelSettings(client.mMetaDataSettings);
    session->SetTriggerSettings(client.mTriggerSetup);
    // Loaded analyzers are numbered from 1, whatever their indexes were.
    std::uint32_t index = 0;
    for (const std::string& label : client.mAnalyzerLabels)
        session->SetAnalyzerClientName(++index, label);
    for (const auto& [measurement, number] : client.mMeasurementList)
        measurement->SetApiInterface(&api);
    session->SetAnnotations(client.mBookmarkList, client.mTimingMarkerList, client.mMeasurementList);
    return session;
}
