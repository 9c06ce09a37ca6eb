#pragma once

#include "foundation/DeviceId.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class GenericDevice;
class SimulationChannelDescriptor;

// Raw samples in the packing of the device that made them.
using SampleBuffer = std::vector<std::uint8_t>;

// Why a device's stream ended without being asked to. A stream that cannot get memory for its next buffer, or whose
// demonstration traffic cannot, fails the capture as the store does when it runs short.
enum class StreamFailure { Device, OutOfMemory };
// What a stream hands its receiver with each buffer: nothing, or at its end why it failed.
using StreamOutcome = std::optional<StreamFailure>;

// These three run on a device's stream thread.
using DataCallback = std::function<void(const DeviceId&, SampleBuffer)>;
using ErrorCallback = std::function<void(const DeviceId&, StreamFailure)>;
// An analyzer's Simulate.
using SimulationGenerator = std::function<std::uint32_t(std::uint64_t newestSample, std::uint32_t sampleRateHz,
                                                        std::vector<SimulationChannelDescriptor*>& descriptors)>;

// These run on the "USB Connection" thread.
using InitialEnumerationDoneCallback = std::function<void()>;
using ConnectCallback = std::function<void(const DeviceId&, const std::shared_ptr<GenericDevice>&)>;
using DisconnectCallback = std::function<void(const DeviceId&)>;
using DeviceMessageCallback = std::function<void(const std::string&)>;
// Whether a 16-channel device is to start in its 3.6 V to 5.0 V range.
using Use5VoltsCallback = std::function<bool(const DeviceId&)>;

// What the owner of the devices manager is told and asked. Any of them may be empty.
struct DeviceCallbacks {
    InitialEnumerationDoneCallback mInitialEnumerationDone;
    ConnectCallback mConnect;
    DisconnectCallback mDisconnect;
    DeviceMessageCallback mDeviceMessage;
    Use5VoltsCallback mUse5Volts;
};

// Whether real devices are looked for at all.
enum class DeviceSearch { Usb, DemonstrationOnly };
