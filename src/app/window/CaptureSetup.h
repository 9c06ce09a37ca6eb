#pragma once

#include <cstdint>
#include <memory>
#include <string>

class ApiInterface;
class ClientSessions;
class DataFacade;
class DeviceId;
class SampleRateOption;
class Session;

// The set-up of the next capture, which lives in Settings and in the core's pending analyzers, and the copies between
// it and the sessions.
//
// A place is a session id. As a destination, 0 is the set-up. As a source, 0 is the capture tab's session or, while
// that tab is empty, the set-up. None of the copies writes the settings file.
class CaptureSetup {
public:
    enum class TimingMarkers { Keep, TurnOff };

    CaptureSetup(ApiInterface& api, DataFacade& devices, ClientSessions& sessions);

    void CopyChannelSettings(std::uint32_t sourceId, std::uint32_t destinationId);
    // Here a source of 0 is always the set-up.
    void CopyTriggerSettings(std::uint32_t sourceId, std::uint32_t destinationId);
    // Replaces the destination's analyzers. A set copied onto itself stays as it is.
    void CopyAnalyzers(std::uint32_t sourceId, std::uint32_t destinationId);
    void CopyMetaDataPanelSettings(std::uint32_t sourceId, std::uint32_t destinationId, TimingMarkers markers);
    // All four, with the timing markers turned off.
    void CopyAllSettings(std::uint32_t sourceId, std::uint32_t destinationId);

    // Makes the device the one that captures, with the channels and the rate that it is set to now.
    void ApplyDeviceSettings(const DeviceId& deviceId);
    // One of those that the capturing device offers.
    void SetSampleRate(const SampleRateOption& option);

    // Starts a capture with the set-up, and puts its session into the capture tab, which must be empty.
    std::shared_ptr<Session> CreateCaptureSession();

    // Once, before there is any session.
    void LoadCaptureAnalyzersFromSettings();
    void SaveAnalyzersToSettings();

private:
    // Null for 0, which here is the set-up.
    std::shared_ptr<Session> FindSession(std::uint32_t sessionId) const;
    std::string GetAnalyzerName(std::uint32_t sessionId, std::uint32_t index, const std::string& pluginName) const;
    void NameClonedAnalyzers(Session& session);

    ApiInterface& mApi;
    DataFacade& mDevices;
    ClientSessions& mSessions;
};
