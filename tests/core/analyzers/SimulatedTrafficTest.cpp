#include "support/core/CoreFixture.h"

#include <gtest/gtest.h>

namespace {

// From the simulators through a demonstration device and the store to the decoders.
class SimulatedTrafficTest : public testing::TestWithParam<DeviceType>, protected CoreFixture {
protected:
    // Compares the longest bubble text of every frame with what the sender's formula gives for it.
    void ExpectFrames(std::uint32_t index, std::uint32_t channel, std::uint64_t atLeast,
                      const std::function<std::string(std::uint64_t)>& sent)
    {
        WaitForAnalyzer(index);
        std::uint64_t frame = 0, last = 0, start = 0, end = 0;
        mApi.GetAnalyzerFramesInRange(index, 0, INT64_MAX, frame, last);
        EXPECT_GE(last, atLeast);
        for (; frame < last; ++frame) {
            const auto texts = mApi.GetAnalyzerBubbleText(index, frame, Ch(channel), DisplayBase::Decimal, start, end);
            ASSERT_EQ(texts.back(), sent(frame)) << "frame " << frame;
        }
    }
};

TEST_P(SimulatedTrafficTest, DecodesToWhatWasSent)
{
    const std::uint32_t serial = AddAnalyzer("Async Serial", {0});
    const std::uint32_t spi = AddAnalyzer("SPI", {1, 2, 3, 4});
    const std::uint32_t i2c = AddAnalyzer("I2C", {6, 7});
    CaptureDemo(DemoSettings(GetParam(), 16'000'000, 4'000'000));
    EXPECT_EQ(mApi.GetSessionAnalyzers(0).size(), 3u);

    const std::string message = "Hello from Vorsk!\r\n";
    ExpectFrames(serial, 0, 2300, [&](std::uint64_t n) { return std::to_string(message[n % message.size()]); });
    ExpectFrames(spi, 2, 9000, [](std::uint64_t n) { return "MOSI " + std::to_string(n % 256); });
    ExpectFrames(spi, 3, 9000, [](std::uint64_t n) { return "MISO " + std::to_string(~n % 256); });
    ExpectFrames(i2c, 6, 2900, [](std::uint64_t n) {
        const std::uint64_t location = n / 7 % 256;
        const std::string transfer[] = {"Start",
                                        "Write address 80 ACK",
                                        "Data " + std::to_string(location) + " ACK",
                                        "Repeated start",
                                        "Read address 80 ACK",
                                        "Data " + std::to_string(255 - location) + " NAK",
                                        "Stop"};
        return transfer[n % 7];
    });
}

INSTANTIATE_TEST_SUITE_P(BothDevices, SimulatedTrafficTest, testing::Values(DeviceType::Vorsk, DeviceType::Vorsk16));

} // namespace
