#include "I2cDecoder.h"

namespace {

constexpr unsigned kBitsPerByte = 8;

} // namespace

I2cDecoder::I2cDecoder(DecodeRun& run)
    : mResults(run.ResultsAs<I2cResults>()), mOptions(mResults.Options()), mSda(run.OpenChannel(mOptions.mSda)),
      mScl(run.OpenChannel(mOptions.mScl))
{
}

// An SDA edge in the same sample as an SCL edge counts as made while the clock was low: the bus allows a hold time of
// zero, and a set-up time far shorter than a sample.
void I2cDecoder::Run()
{
    bool sdaHeldSinceRise = false;
    for (;;) {
        const std::uint64_t previousEdge = mScl.Sample();
        const bool sclWasHigh = mScl.IsHigh();
        const bool sdaWasHigh = mSda.IsHigh();
        const std::uint64_t sample = PeekEitherEdge(mScl, mSda);
        const bool sclIsHigh = mScl.StepTo(sample);
        mSda.StepTo(sample);

        if (sclWasHigh && sclIsHigh) {
            sdaHeldSinceRise = false;
            ReadCondition(sample, previousEdge);
        } else if (sclIsHigh) {
            sdaHeldSinceRise = true;
        } else if (sclWasHigh && sdaHeldSinceRise && mPhase != Phase::Idle) {
            // Only now is the pulse known to be a bit, not the run-up to a stop or a repeated start.
            ReadBit(previousEdge, sample, sdaWasHigh);
        }
    }
}

void I2cDecoder::ReadCondition(std::uint64_t sample, std::uint64_t previousEdge)
{
    if (mBitsRead > 0) {
        mResults.AddFrame(
            {.mFirstSample = mByte.mFirstSample, .mLastSample = mByte.mLastSample, .mKind = I2cResults::kCutShort});
        mBitsRead = 0;
    }

    if (mSda.IsHigh()) {
        mResults.AddMarker(mOptions.mSda, sample, MarkerType::Stop);
        mResults.AddFrame({.mFirstSample = previousEdge, .mLastSample = sample, .mKind = I2cResults::kStop});
        mPhase = Phase::Idle;
    } else {
        mResults.AddMarker(mOptions.mSda, sample, MarkerType::Start);
        mResults.AddFrame({.mFirstSample = sample,
                           .mLastSample = PeekEitherEdge(mScl, mSda) - 1,
                           .mKind = mPhase == Phase::Idle ? I2cResults::kStart : I2cResults::kRepeatedStart});
        mPhase = Phase::Address;
    }
}

void I2cDecoder::ReadBit(std::uint64_t riseSample, std::uint64_t fallSample, bool bit)
{
    if (mBitsRead == 0)
        mByte = {.mFirstSample = riseSample};
    mByte.mLastSample = fallSample;
    mResults.AddMarker(mOptions.mScl, riseSample, MarkerType::UpArrow);

    if (mBitsRead++ < kBitsPerByte) {
        mByte.mValue = mByte.mValue << 1 | bit;
    } else {
        mResults.AddMarker(mOptions.mSda, riseSample, bit ? MarkerType::X : MarkerType::Square);
        EndByte(!bit);
    }
}

void I2cDecoder::EndByte(bool isAcknowledged)
{
    if (mPhase == Phase::Address)
        mAddressByte = mByte.mValue;
    mByte.mKind = mPhase == Phase::Address ? I2cResults::kAddress : I2cResults::kData;
    mByte.mSecondValue = mAddressByte >> 1;
    mByte.mFlags = (mAddressByte & 1 ? I2cResults::kRead : 0) | (isAcknowledged ? I2cResults::kAcknowledged : 0);
    mResults.AddFrame(mByte);
    mPhase = Phase::Data;
    mBitsRead = 0;
}
