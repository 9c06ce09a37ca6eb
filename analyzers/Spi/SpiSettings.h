#pragma once

#include "SpiOptions.h"

#include <vorsk/AnalyzerSettings.h>

class SpiSettings final : public AnalyzerSettings {
public:
    SpiSettings() { OfferCsvExport(); }

    SpiOptions Options() const
    {
        return {.mClock = mClock.Applied(),
                .mMosi = mMosi.Applied(),
                .mMiso = mMiso.Applied(),
                .mEnable = mEnable.Applied(),
                .mClockIdlesHigh = mPolarity.AppliedAs<bool>(),
                .mReadsOnTrailingEdge = mPhase.AppliedAs<bool>(),
                .mWordBits = static_cast<unsigned>(mWordBits.Applied()),
                .mBitOrder = mBitOrder.AppliedAs<BitOrder>(),
                .mEnableIsActiveHigh = mEnableLevel.AppliedAs<bool>()};
    }

private:
    using ChannelRow = AnalyzerSettingInterfaceChannel;
    using IntegerRow = AnalyzerSettingInterfaceInteger;
    using ListRow = AnalyzerSettingInterfaceNumberList;

    std::string Objection() const override
    {
        if (mMosi.GetChannel() == Channel() && mMiso.GetChannel() == Channel())
            return "Please choose a channel for at least one of \"MOSI\" and \"MISO\".";
        return {};
    }

    ChannelRow& mClock = Add<ChannelRow>({"clock", "Clock", "The bus clock, often named SCK."}, ChannelNeed::Required);
    ChannelRow& mMosi = Add<ChannelRow>({"mosi", "MOSI", "Data from the controller."}, ChannelNeed::Optional);
    ChannelRow& mMiso = Add<ChannelRow>({"miso", "MISO", "Data to the controller."}, ChannelNeed::Optional);
    ChannelRow& mEnable = Add<ChannelRow>(
        {"enable", "Enable", "The chip select. Without it, words are counted off from the first clock edge."},
        ChannelNeed::Optional);

    ListRow& mPolarity = Add<ListRow>(
        {"cpol", "Clock polarity", "The level of the clock between transfers."},
        NumberChoices{{0, "Idles low (CPOL = 0)", "Modes 0 and 1."}, {1, "Idles high (CPOL = 1)", "Modes 2 and 3."}},
        0);

    ListRow& mPhase = Add<ListRow>({"cpha", "Clock phase", "The edge of each clock pulse on which data is read."},
                                   NumberChoices{{0, "Read on the leading edge (CPHA = 0)", "Modes 0 and 2."},
                                                 {1, "Read on the trailing edge (CPHA = 1)", "Modes 1 and 3."}},
                                   0);

    IntegerRow& mWordBits = Add<IntegerRow>({"bits", "Word length", "Bits per word, from 1 to 64."}, 1, 64, 8);

    ListRow& mBitOrder =
        Add<ListRow>({"order", "Bit order", "Most devices start with the most significant bit."},
                     NumberChoices{{1, "Most significant bit first"}, {0, "Least significant bit first"}}, 1);

    ListRow& mEnableLevel = Add<ListRow>({"active", "Enable level", "The level of Enable during a transfer."},
                                         NumberChoices{{0, "Active low"}, {1, "Active high"}}, 0);
};
