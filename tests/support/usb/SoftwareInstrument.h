#pragma once

#include "foundation/DeviceId.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <span>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// An instrument as its USB cable sees it. It spells out the protocol's numbers itself, so that a wrong one in the
// program shows. It has no lock: UsbTestBed guards it.
class SoftwareInstrument {
public:
    enum class Step { Claim, Download, Probe, ReadId, WriteId, Bitstream, Led, Register, Start, Stream, Stop };

    struct Endpoint {
        std::uint8_t mAddress;
        bool mIsBulk = true;
    };

    explicit SoftwareInstrument(DeviceType type);

    // The signal it streams, which begins anew at every start. Samples count at the rate the device samples at.
    static int LevelAt(DeviceType type, unsigned channel, std::uint64_t sample);

    // --- How it is built, and how it misbehaves.

    DeviceType mType;
    std::vector<Endpoint> mEndpoints = {{0x01}, {0x81}, {0x82}, {0x06}};
    std::uint16_t mPacketSize = 512;
    bool mHeldByAnotherProgram = false;
    bool mStaysCold = false;
    bool mEepromIsWriteProtected = false;
    unsigned mProbesToIgnore = 0;
    bool mStreamIsSilent = false;
    bool mStreamIsShort = false;
    // Each of these happens once.
    std::optional<Step> mUnplugAt;
    std::optional<Step> mStallAt;
    std::optional<std::uint16_t> mCorruptAddress;

    // --- What it has been through.

    bool mPowered = false;
    bool mFirmwareRuns = false;
    unsigned mDownloads = 0;
    std::map<std::uint16_t, std::uint8_t> mMemory;
    std::array<std::uint8_t, 256> mEeprom;
    Bytes mBitstream;
    std::vector<Bytes> mCommands; // unscrambled
    Bytes mVendorData;
    Bytes mStreamedOut;

    // --- The cable. A transfer that is refused gives false.

    void PowerOff();
    bool Claim();
    bool Control(std::span<const std::uint8_t, 8> setup, std::span<std::uint8_t> data);
    bool Write(std::uint8_t endpoint, std::span<const std::uint8_t> data);
    // The number of bytes filled in, or nothing while it has nothing to send.
    std::optional<std::size_t> Read(std::uint8_t endpoint, std::span<std::uint8_t> data);

private:
    bool Reach(Step step);
    bool WriteMemory(std::uint16_t address, std::span<const std::uint8_t> data);
    bool Execute(const Bytes& command);
    bool ExecuteFpgaCommand(const Bytes& command);
    bool IsStreaming() const;
    void FillStream(std::span<std::uint8_t> data);

    bool mCpuHeld = false;
    bool mStarted = false;
    std::array<std::uint8_t, 256> mRegisters{};
    std::deque<Bytes> mReplies;
    std::uint64_t mStreamedBytes = 0;
};
