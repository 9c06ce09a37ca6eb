#pragma once

#include <vorsk/AnalyzerHelpers.h>
#include <vorsk/Channel.h>

// The applied settings, as the copy that a run or a simulation keeps. Lines that are not connected are unset.
struct SpiOptions {
    Channel mClock;
    Channel mMosi;
    Channel mMiso;
    Channel mEnable;
    bool mClockIdlesHigh;
    bool mReadsOnTrailingEdge;
    unsigned mWordBits;
    BitOrder mBitOrder;
    bool mEnableIsActiveHigh;

    bool ReadsOnRisingEdge() const { return mClockIdlesHigh == mReadsOnTrailingEdge; }
};
