#include "support/usb/InstrumentChecks.h"

#include "acquisition/devices/firmware/HexFileHelper.h"
#include "support/storage/StoreFixture.h"

#include <gtest/gtest.h>

#include <utility>

void ExpectStreamedSamples(const Capture& capture, std::uint64_t thinning)
{
    const CaptureSettings& settings = capture.mCaptureSettings;
    const std::uint64_t count = capture.mProgressManager->GetOverallProgress().mSamplesProcessed;
    ASSERT_GT(count, 0u);
    for (const Channel& channel : settings.mChannels) {
        const Signal stored = ReadSignal(*capture.mDeviceCollection->GetBitCollection(channel));
        auto edge = stored.mEdges.begin();
        int level = stored.mInitialLevel;
        for (std::uint64_t sample = 0; sample < count; ++sample) {
            if (edge != stored.mEdges.end() && *edge == sample) {
                level ^= 1;
                ++edge;
            }
            if (level != SoftwareInstrument::LevelAt(settings.mDeviceType, channel.mChannelIndex, sample * thinning))
                FAIL() << "channel " << channel.mChannelIndex << " differs at sample " << sample;
        }
    }
}

void ExpectMemoryHoldsFirmware(UsbTestBed& bed)
{
    const UsbTestBed::LockedInstrument instrument = bed.Instrument();
    std::map<std::uint16_t, std::uint8_t> image;
    for (HexRecord record : HexFileHelper::GetDataRecords(FirmwareImages::GetHexFileLines(instrument->mType))) {
        for (const std::uint8_t byte : record.mData)
            image[record.mAddress++] = byte;
    }
    EXPECT_TRUE(instrument->mMemory == image);
}

std::vector<Bytes> TakeCommands(UsbTestBed& bed)
{
    return std::exchange(bed.Instrument()->mCommands, {});
}
