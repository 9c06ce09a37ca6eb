#include "support/usb/SoftwareInstrument.h"

#include "acquisition/devices/firmware/HexFileHelper.h"
#include "foundation/FirmwareConstants.h"
#include "foundation/SimpleEncryption.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr std::size_t kBitstreamLength = 149'516;

std::uint16_t Noise(std::uint64_t index)
{
    return static_cast<std::uint16_t>((index + 1) * (index + 77) * 0x9E3779B97F4A7C15 >> 48);
}

// Bursts between long steady stretches, which keeps a large capture cheap to store.
std::uint16_t WordAt(unsigned channel, std::uint64_t word)
{
    if (word % 32 == 0)
        return Noise(word * 16 + channel);
    return Noise(word / 32 * 16 + channel) % 2 == 0 ? 0 : 0xFFFF;
}

std::uint16_t LittleEndian(const std::uint8_t* bytes)
{
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

bool HasGuard(const Bytes& command, const std::array<std::uint8_t, 2>& guard)
{
    return command.at(1) == guard[0] && command.at(2) == guard[1];
}

} // namespace

SoftwareInstrument::SoftwareInstrument(DeviceType type) : mType(type)
{
    mEeprom.fill(0xFF);
}

int SoftwareInstrument::LevelAt(DeviceType type, unsigned channel, std::uint64_t sample)
{
    if (type == DeviceType::Vorsk)
        return Noise(sample) >> channel & 1;
    return WordAt(channel, sample / 16) >> (15 - sample % 16) & 1;
}

void SoftwareInstrument::PowerOff()
{
    mPowered = mFirmwareRuns = mCpuHeld = mStarted = false;
    mMemory.clear();
    mBitstream.clear();
    mReplies.clear();
    mRegisters = {};
}

bool SoftwareInstrument::Reach(Step step)
{
    if (mUnplugAt == step) {
        mUnplugAt.reset();
        PowerOff();
        return false;
    }
    if (mStallAt == step) {
        mStallAt.reset();
        return false;
    }
    return true;
}

bool SoftwareInstrument::Claim()
{
    return !mHeldByAnotherProgram && Reach(Step::Claim);
}

bool SoftwareInstrument::Control(std::span<const std::uint8_t, 8> setup, std::span<std::uint8_t> data)
{
    if (setup[0] == 0x40 && setup[1] == 0xA0)
        return LittleEndian(&setup[4]) == 0 && WriteMemory(LittleEndian(&setup[2]), data);

    // Any other vendor request is echoed: what goes out, after its request, value and index, can be read back.
    if (setup[0] == 0x40) {
        mVendorData = {setup[1], setup[2], setup[4]};
        mVendorData.insert(mVendorData.end(), data.begin(), data.end());
        return true;
    }
    if (setup[0] != 0xC0 || data.size() > mVendorData.size())
        return false;
    std::copy_n(mVendorData.begin(), data.size(), data.begin());
    return true;
}

bool SoftwareInstrument::WriteMemory(std::uint16_t address, std::span<const std::uint8_t> data)
{
    if (address == 0xE680)
        return data[0] == 0;
    if (address == 0xE600) {
        const bool hold = data[0] == 1;
        if (mCpuHeld && !hold) {
            ++mDownloads;
            mFirmwareRuns = !mStaysCold;
        }
        mCpuHeld = hold;
        return true;
    }
    if (!mCpuHeld || (mMemory.size() > 100 && !Reach(Step::Download)))
        return false;
    for (const std::uint8_t byte : data)
        mMemory[address++] = byte;
    return true;
}

bool SoftwareInstrument::Write(std::uint8_t endpoint, std::span<const std::uint8_t> data)
{
    if (endpoint == 0x06) {
        mStreamedOut.insert(mStreamedOut.end(), data.begin(), data.end());
        return true;
    }
    EXPECT_LE(data.size(), 64u) << "a command must fit one full-speed packet";
    Bytes command(data.begin(), data.end());
    SimpleEncryption::UnscrambleBytes(command.data(), static_cast<std::uint32_t>(command.size()));
    mCommands.push_back(command);
    return Execute(command);
}

bool SoftwareInstrument::Execute(const Bytes& command)
{
    switch (command.at(0)) {
    case 0x7D:
        if (mProbesToIgnore > 0)
            --mProbesToIgnore;
        else if (command.at(1) == FirmwareConstants::kProbeByte)
            mReplies.push_back({FirmwareConstants::kProbeAnswer});
        return Reach(Step::Probe);
    case 0x85: {
        Bytes memory;
        for (unsigned address = LittleEndian(&command.at(1)); address <= LittleEndian(&command.at(3)); ++address) {
            const bool corrupt = mCorruptAddress == address;
            memory.push_back(mMemory.at(static_cast<std::uint16_t>(address)) ^ corrupt);
            if (corrupt)
                mCorruptAddress.reset();
        }
        mReplies.push_back({HexFileHelper::ComputeCrc8(memory)});
        return mType == DeviceType::Unprogrammed;
    }
    case 0x07:
        mReplies.emplace_back(&mEeprom.at(command.at(3)), &mEeprom.at(command.at(3) + command.at(4)));
        return HasGuard(command, FirmwareConstants::kEepromReadGuard) && Reach(Step::ReadId);
    case 0x06:
        if (!HasGuard(command, FirmwareConstants::kEepromWriteGuard) || command.size() != 5u + command.at(4) ||
            !Reach(Step::WriteId))
            return false;
        if (!mEepromIsWriteProtected)
            std::copy(command.begin() + 5, command.end(), &mEeprom.at(command[3]));
        return true;
    case 0x01:
        mStreamedBytes = 0;
        mStarted = Reach(Step::Start);
        return mStarted;
    case 0x02:
        mStarted = false;
        return Reach(Step::Stop);
    default:
        return mType == DeviceType::Vorsk16 && ExecuteFpgaCommand(command);
    }
}

bool SoftwareInstrument::ExecuteFpgaCommand(const Bytes& command)
{
    switch (command.at(0)) {
    case 0x7E:
        mBitstream.clear();
        return true;
    case 0x7F:
        if (command.size() != 2u + command.at(1) || (mBitstream.size() > 1000 && !Reach(Step::Bitstream)))
            return false;
        mBitstream.insert(mBitstream.end(), command.begin() + 2, command.end());
        return true;
    case 0x7A:
    case 0x7B:
        return Reach(Step::Led);
    case 0x80:
        mRegisters[command.at(2)] = command.at(3);
        return Reach(Step::Register);
    case 0x81:
        mReplies.push_back({mRegisters[command.at(2)]});
        return true;
    default:
        return false;
    }
}

bool SoftwareInstrument::IsStreaming() const
{
    const bool fpgaRuns = mBitstream.size() == kBitstreamLength && mRegisters[1] == 0xC0;
    return mStarted && !mStreamIsSilent && (mType == DeviceType::Vorsk || fpgaRuns);
}

std::optional<std::size_t> SoftwareInstrument::Read(std::uint8_t endpoint, std::span<std::uint8_t> data)
{
    if (endpoint == 0x81 && !mReplies.empty()) {
        Bytes reply = mReplies.front();
        mReplies.pop_front();
        reply.resize(std::min(reply.size(), data.size()));
        SimpleEncryption::ScrambleBytes(reply.data(), static_cast<std::uint32_t>(reply.size()));
        std::ranges::copy(reply, data.begin());
        return reply.size();
    }
    if (endpoint != 0x82 || !IsStreaming())
        return std::nullopt;

    // Faults come in mid-stream, after some good data.
    if (mStreamedBytes >= 2 * data.size()) {
        if (!Reach(Step::Stream))
            return std::nullopt;
        if (mStreamIsShort)
            data = data.first(data.size() - 2);
    }
    FillStream(data);
    return data.size();
}

void SoftwareInstrument::FillStream(std::span<std::uint8_t> data)
{
    if (mType == DeviceType::Vorsk) {
        for (std::uint8_t& byte : data)
            byte = static_cast<std::uint8_t>(Noise(mStreamedBytes++));
        return;
    }
    std::vector<unsigned> channels;
    for (unsigned channel = 0; channel < 16; ++channel) {
        if (LittleEndian(&mRegisters[2]) >> channel & 1)
            channels.push_back(channel);
    }
    for (std::size_t i = 0; i < data.size(); i += 2, mStreamedBytes += 2) {
        const std::uint64_t turn = mStreamedBytes / 2;
        const std::uint16_t word = WordAt(channels.at(turn % channels.size()), turn / channels.size());
        data[i] = static_cast<std::uint8_t>(word);
        data[i + 1] = static_cast<std::uint8_t>(word >> 8);
    }
}
