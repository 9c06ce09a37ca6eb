#include "core/annotations/ChannelMeasurement.h"

#include <gmock/gmock.h>

namespace {

using enum MeasurementId;
using testing::ElementsAre;

std::vector<MeasurementId> EnabledIds(const ChannelMeasurement& measurement)
{
    std::vector<MeasurementId> ids;
    for (const auto& [id, enabled] : measurement.GetEnabledMeasurements()) {
        if (enabled)
            ids.push_back(id);
    }
    return ids;
}

TEST(ChannelMeasurementTest, OffersEveryKindButAverageWidth)
{
    ChannelMeasurement measurement(nullptr, "Measurement");
    EXPECT_THAT(EnabledIds(measurement), ElementsAre(Width, Frequency, DutyCycle));

    measurement.SetEnabledMeasurements({Period, AverageWidth});
    measurement.ToggleMeasurement(RisingEdges);
    EXPECT_THAT(EnabledIds(measurement), ElementsAre(RisingEdges, Period));
    EXPECT_EQ(measurement.GetEnabledMeasurements().size(), 16u);
}

TEST(ChannelMeasurementTest, CountsEdgesOnlyOnDigitalChannels)
{
    ChannelMeasurement measurement(nullptr, "Measurement");
    for (const Channel& channel : {Channel(1, 0), Channel(1, 0, ChannelDataType::Analog), Channel()}) {
        measurement.SetSamples(1, 2, 3, channel, false);
        EXPECT_EQ(measurement.HasChannel(), channel != Channel());
        EXPECT_EQ(measurement.IsMeasurementAvailable(RisingEdges), channel.mDataType == ChannelDataType::Digital);
        EXPECT_TRUE(measurement.IsMeasurementAvailable(Period));
    }
}

} // namespace
