#pragma once

#include "acquisition/devices/DeviceCallbacks.h"
#include "acquisition/devices/GenericDevice.h"
#include "acquisition/devices/demo/DemoStream.h"
#include "foundation/DeviceId.h"
#include "foundation/settings/DeviceSettings.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class UsbDevice;

enum class LedType { None = 0, SingleColor = 1, Rgb = 2 };

// What the two capture models share, whether real or made in software for demonstration.
//
// One thread binds the callbacks, starts and joins. A stream takes its own copy of the callbacks and generators when
// it starts, so one that is still winding down can never reach those of the next capture.
class VorskAnalyzerDevice : public GenericDevice {
public:
    ~VorskAnalyzerDevice() override;

    DeviceId GetDeviceId() const { return mDeviceId; }
    bool IsFake() const { return mUsbDevice == nullptr; }
    InterfaceType GetInterfaceType() const;

    virtual LedType GetLedType() const = 0;
    virtual void SetLedColor(std::uint8_t /*red*/, std::uint8_t /*green*/, std::uint8_t /*blue*/) {}

    virtual DeviceSettings CreateDeviceSettings() const = 0;

    void SetDataCallback(DataCallback callback);
    void SetErrorCallback(ErrorCallback callback);
    void ClearSimulationGenerators();
    void AddSimulationGenerator(SimulationGenerator generator);

    // Ends any earlier stream and starts a new one. A device that fails throws RecoverableException from here or
    // calls the error callback once, never both.
    virtual void StartSampling(const DeviceSettings& settings) = 0;

    // A demonstration device has stopped on return. A real one is only asked to, which any thread may do.
    virtual void Stop();

    // Waits until a real device's stream has ended.
    void JoinStream();

protected:
    // Reads the device's id, giving it one if it has none. Throws RecoverableException if that fails or if the
    // device lacks one of the endpoints.
    VorskAnalyzerDevice(std::shared_ptr<UsbDevice> usbDevice, DeviceType type,
                        std::initializer_list<std::uint8_t> requiredEndpoints);
    explicit VorskAnalyzerDevice(const DeviceId& demonstrationId);

    // Every model's destructor calls this first, because the stream thread runs the model's code.
    void EndStream();
    // StartSampling calls this first. A stream that does not end in time is a fatal error.
    void EndStreamBeforeRestart();

    DeviceSettings CreateEmptySettings() const;
    void StartUsbStream(std::uint32_t transferSize, std::function<void()> startAction,
                        std::function<void()> stopAction);
    void StartDemoStream(std::unique_ptr<DemoSignal> signal);
    UsbDevice& GetUsbDevice() const { return *mUsbDevice; }

    // Turns a buffer as streamed into one as delivered. Runs on the stream thread.
    virtual void ContractReadData(SampleBuffer& /*buffer*/) const {}

private:
    std::function<void(SampleBuffer& buffer, StreamOutcome failure)> MakeReadHandler() const;

    const std::shared_ptr<UsbDevice> mUsbDevice;
    DeviceId mDeviceId;
    DataCallback mDataCallback;
    ErrorCallback mErrorCallback;
    std::vector<SimulationGenerator> mSimulationGenerators;
    DemoStream mDemoStream;
};
