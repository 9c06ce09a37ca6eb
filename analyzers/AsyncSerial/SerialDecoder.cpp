#include "SerialDecoder.h"

SerialDecoder::SerialDecoder(DecodeRun& run)
    : mResults(run.ResultsAs<SerialResults>()), mOptions(mResults.Options()), mLine(run.OpenChannel(mOptions.mChannel)),
      mSamplesPerBit(static_cast<double>(run.SampleRateHz()) / mOptions.mBitRate)
{
}

void SerialDecoder::Run()
{
    for (;;) {
        mLine.StepToEdge();
        if (mLine.IsHigh() == mOptions.LevelOf(false))
            ReadWord();
    }
}

void SerialDecoder::ReadWord()
{
    mWordStart = mLine.Sample();
    mBitsRead = 0;

    // A pulse that is over before the middle of the start bit is a glitch. The true start may follow at once.
    if (mLine.ChangesBy(MiddleOfNextBit()))
        return;
    ReadBit();

    Frame frame{.mFirstSample = mWordStart};
    for (unsigned position = 0; position < mOptions.mDataBits; ++position) {
        if (ReadBit())
            frame.mValue |= AnalyzerHelpers::BitWeight(position, mOptions.mDataBits, mOptions.mBitOrder);
        Mark(mLine.Sample(), MarkerType::Dot);
    }
    if (mOptions.mParity != Parity::None)
        CheckParity(frame);
    CheckStopBits(frame);

    frame.mLastSample = mLine.Sample();
    mResults.AddFrame(frame);
}

void SerialDecoder::CheckParity(Frame& frame)
{
    const bool isRight = ReadBit() == mOptions.ParityBitOf(frame.mValue);
    Mark(mLine.Sample(), isRight ? MarkerType::Square : MarkerType::ErrorSquare);
    if (!isRight)
        frame.mFlags |= SerialResults::kParityError;
}

// Half a stop bit is shorter than the timing error allowed by the end of a word, so only whole ones are checked.
void SerialDecoder::CheckStopBits(Frame& frame)
{
    if (!ReadBit()) {
        Mark(mLine.Sample(), MarkerType::ErrorX);
        frame.mFlags |= SerialResults::kFramingError;
    } else if (mOptions.mStopBits >= 2 && mLine.ChangesBy(MiddleOfNextBit() - 1)) {
        // The next word starts before the middle of the second stop bit. The cursor stays put, so as to read it.
        Mark(mLine.PeekEdge(), MarkerType::ErrorX);
        frame.mFlags |= SerialResults::kFramingError;
    }
}

bool SerialDecoder::ReadBit()
{
    const bool isHigh = mLine.StepTo(MiddleOfNextBit());
    ++mBitsRead;
    return isHigh == mOptions.LevelOf(true);
}

// Rounding down makes up for the start edge, which is seen up to one sample late.
std::uint64_t SerialDecoder::MiddleOfNextBit() const
{
    return mWordStart + static_cast<std::uint64_t>((mBitsRead + 0.5) * mSamplesPerBit);
}

void SerialDecoder::Mark(std::uint64_t sample, MarkerType type)
{
    mResults.AddMarker(mOptions.mChannel, sample, type);
}
