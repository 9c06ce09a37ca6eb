#include "SpiDecoder.h"

SpiDecoder::SpiDecoder(DecodeRun& run)
    : mRun(run), mResults(run.ResultsAs<SpiResults>()), mOptions(mResults.Options()),
      mClock(run.OpenChannel(mOptions.mClock)), mMosi(OpenIfConnected(mOptions.mMosi)),
      mMiso(OpenIfConnected(mOptions.mMiso)), mEnable(OpenIfConnected(mOptions.mEnable))
{
}

ChannelCursor* SpiDecoder::OpenIfConnected(const Channel& channel)
{
    return channel == Channel() ? nullptr : &mRun.OpenChannel(channel);
}

bool SpiDecoder::IsSelected() const
{
    return !mEnable || mEnable->IsHigh() == mOptions.mEnableIsActiveHigh;
}

void SpiDecoder::Run()
{
    if (mEnable && IsSelected() && mEnable->HasNextEdge())
        SkipTailOfFirstWord();
    for (;;)
        FollowNextEdge();
}

// The capture began inside a transfer, so its words are counted back from its end.
void SpiDecoder::SkipTailOfFirstWord()
{
    ChannelCursor& scout = mRun.OpenChannel(mOptions.mClock);
    std::uint64_t bitsInTransfer = 0;
    while (scout.ChangesBy(mEnable->PeekEdge())) {
        scout.StepToEdge();
        bitsInTransfer += scout.IsHigh() == mOptions.ReadsOnRisingEdge();
    }
    for (std::uint64_t surplus = bitsInTransfer % mOptions.mWordBits; surplus > 0;) {
        mClock.StepToEdge();
        surplus -= mClock.IsHigh() == mOptions.ReadsOnRisingEdge();
    }
}

void SpiDecoder::FollowNextEdge()
{
    const std::uint64_t sample = mEnable ? PeekEitherEdge(mClock, *mEnable) : mClock.PeekEdge();
    const bool wasSelected = IsSelected();
    const bool clockWasHigh = mClock.IsHigh();
    const bool clockIsHigh = mClock.StepTo(sample);
    if (mEnable)
        mEnable->StepTo(sample);

    if (!wasSelected && IsSelected())
        mResults.AddMarker(mOptions.mEnable, sample, MarkerType::Start);

    // A clock edge may share its sample with an edge of enable. It belongs to the transfer, unless it only brings the
    // clock to its idle level as the transfer begins.
    const bool isInTransfer = wasSelected || (IsSelected() && clockIsHigh != mOptions.mClockIdlesHigh);
    if (isInTransfer && clockIsHigh != clockWasHigh && clockIsHigh == mOptions.ReadsOnRisingEdge())
        ReadBit(sample);

    if (wasSelected && !IsSelected())
        EndTransfer(sample);
}

void SpiDecoder::ReadBit(std::uint64_t sample)
{
    if (mBitsRead == 0)
        mWord = {.mFirstSample = sample, .mKind = SpiResults::kWord};
    mWord.mLastSample = sample;

    const std::uint64_t weight = AnalyzerHelpers::BitWeight(mBitsRead, mOptions.mWordBits, mOptions.mBitOrder);
    if (mMosi && mMosi->StepTo(sample))
        mWord.mValue |= weight;
    if (mMiso && mMiso->StepTo(sample))
        mWord.mSecondValue |= weight;
    mResults.AddMarker(mOptions.mClock, sample, mClock.IsHigh() ? MarkerType::UpArrow : MarkerType::DownArrow);

    if (++mBitsRead == mOptions.mWordBits) {
        mResults.AddFrame(mWord);
        mBitsRead = 0;
    }
}

void SpiDecoder::EndTransfer(std::uint64_t sample)
{
    mResults.AddMarker(mOptions.mEnable, sample, mBitsRead == 0 ? MarkerType::Stop : MarkerType::ErrorX);
    if (mBitsRead == 0)
        return;
    mResults.AddFrame({.mFirstSample = mWord.mFirstSample,
                       .mLastSample = sample,
                       .mValue = mBitsRead,
                       .mKind = SpiResults::kCutShort});
    mBitsRead = 0;
}
