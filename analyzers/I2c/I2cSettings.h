#pragma once

#include "I2cOptions.h"

#include <vorsk/AnalyzerSettings.h>

class I2cSettings final : public AnalyzerSettings {
public:
    I2cSettings() { OfferCsvExport(); }

    I2cOptions Options() const { return {.mSda = mSda.Applied(), .mScl = mScl.Applied()}; }

private:
    using ChannelRow = AnalyzerSettingInterfaceChannel;

    ChannelRow& mSda = Add<ChannelRow>({"sda", "SDA", "The data line."}, ChannelNeed::Required);
    ChannelRow& mScl = Add<ChannelRow>({"scl", "SCL", "The clock line."}, ChannelNeed::Required);
};
