#pragma once

#include "SerialOptions.h"

#include <vorsk/AnalyzerSettings.h>

class SerialSettings final : public AnalyzerSettings {
public:
    SerialSettings() { OfferCsvExport(); }

    SerialOptions Options() const
    {
        return {.mChannel = mChannel.Applied(),
                .mBitRate = static_cast<std::uint32_t>(mBitRate.Applied()),
                .mDataBits = mDataBits.AppliedAs<unsigned>(),
                .mParity = mParity.AppliedAs<Parity>(),
                .mStopBits = mStopBits.Applied(),
                .mBitOrder = mBitOrder.AppliedAs<BitOrder>(),
                .mInverted = mInverted.Applied()};
    }

private:
    using ChannelRow = AnalyzerSettingInterfaceChannel;
    using IntegerRow = AnalyzerSettingInterfaceInteger;
    using ListRow = AnalyzerSettingInterfaceNumberList;
    using BoolRow = AnalyzerSettingInterfaceBool;

    ChannelRow& mChannel = Add<ChannelRow>({"data", "Serial", "The line to decode."}, ChannelNeed::Required);

    IntegerRow& mBitRate = Add<IntegerRow>({"rate", "Bit rate", "Bits per second."}, 1, 100'000'000, 115'200);

    ListRow& mDataBits =
        Add<ListRow>({"bits", "Data bits", "The bits of one word, without start, parity and stop bits."},
                     NumberChoices{{5, "5 bits"}, {6, "6 bits"}, {7, "7 bits"}, {8, "8 bits"}, {9, "9 bits"}}, 8);

    ListRow& mParity = Add<ListRow>({"parity", "Parity", "The check bit after the data."},
                                    NumberChoices{{0, "None"},
                                                  {1, "Even", "Data and parity hold an even number of ones."},
                                                  {2, "Odd", "Data and parity hold an odd number of ones."}},
                                    0);

    ListRow& mStopBits = Add<ListRow>({"stop", "Stop bits", "The least idle time after a word."},
                                      NumberChoices{{1, "1 bit"}, {1.5, "1.5 bits"}, {2, "2 bits"}}, 1);

    ListRow& mBitOrder =
        Add<ListRow>({"order", "Bit order", "Nearly every sender starts with the least significant bit."},
                     NumberChoices{{0, "Least significant bit first"}, {1, "Most significant bit first"}}, 0);

    BoolRow& mInverted =
        Add<BoolRow>({"inverted", "Polarity", "An inverted line idles low, as on an RS-232 cable."}, "Inverted", false);
};
