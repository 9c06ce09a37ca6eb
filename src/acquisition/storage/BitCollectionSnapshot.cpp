#include "acquisition/storage/BitCollectionSnapshot.h"

#include "acquisition/storage/ProportionalSearch.h"
#include "foundation/VorskDebug.h"

#include <cinttypes>

namespace {

void Prefetch(const void* address)
{
    __builtin_prefetch(address);
    // Without a visible effect, GCC drops every call of a function that only prefetches.
    __asm__ volatile("");
}

} // namespace

FindResults BitCollectionSnapshot::GetSample(std::uint64_t sample) const
{
    return GetSample(sample, mSampleNumberIndexMap.GetBeginning());
}

FindResults BitCollectionSnapshot::GetSample(std::uint64_t sample, std::uint64_t entryHint) const
{
    VORSK_CHECK(sample >= mBeginningSample && sample < mEndingSample,
                "Sample is out of range. sample=%" PRIu64 " [ %" PRIu64 ", %" PRIu64 " )", sample, mBeginningSample,
                mEndingSample);
    FindResults position{.mSample = sample, .mInitialized = true};

    if (sample >= mAccumulatorSampleNumber) {
        position.mBit = mBitState;
        position.mRunStartSample = mAccumulatorSampleNumber;
        position.mRunEndSample = position.mEntryEndSample = mEndingSample;
        if (mCurrentType != CompressionType::None) {
            position.mCompressionType = mCurrentType;
            position.mIndexMapPosition = mSampleNumberIndexMap.GetEnd() - 1;
            position.mRunIndex = VisitRuns(mCurrentType, [](const auto& words) { return words.GetEnd() - 1; });
        }
        return position;
    }

    const auto& index = mSampleNumberIndexMap;
    const bool hintHelps =
        entryHint >= index.GetBeginning() && entryHint < index.GetEnd() && index[entryHint].mSampleNumber <= sample;
    const std::uint64_t firstEntry = hintHelps ? entryHint : index.GetBeginning();
    const std::uint64_t entry = FindIndexMapEntry(firstEntry, sample);
    EnterEntry(position, entry);
    PrefetchAhead(firstEntry, position);
    position.mInStoredRuns = true;
    VisitRuns(position.mCompressionType, [&](const auto& words) {
        std::uint64_t start = index[entry].mSampleNumber;
        Run run = DecodeRunWord(words[position.mRunIndex]);
        while (start + run.mLength <= sample) {
            start += run.mLength;
            run = DecodeRunWord(words[++position.mRunIndex]);
        }
        position.mBit = run.mBit;
        position.mRunStartSample = start;
        position.mRunEndSample = start + run.mLength;
    });
    return position;
}

// The last entry at or before the sample, which lies in the stored runs and not before firstEntry.
std::uint64_t BitCollectionSnapshot::FindIndexMapEntry(std::uint64_t firstEntry, std::uint64_t sample) const
{
    return SearchInProportion(firstEntry, mSampleNumberIndexMap.GetEnd(), mAccumulatorSampleNumber, sample,
                              [this](std::uint64_t entry) { return mSampleNumberIndexMap[entry].mSampleNumber; });
}

// Drawing asks for one sample per column, so the next searches will probably go as far again as this one did.
// Memory takes longer than one search to answer, so this fetches for the search after the next.
void BitCollectionSnapshot::PrefetchAhead(std::uint64_t fromEntry, const FindResults& position) const
{
    constexpr std::uint64_t kEntrySpread = 14;
    constexpr std::uint64_t kRunSpread = 64;
    constexpr std::uint64_t kEntriesPerCacheLine = 2;
    const auto& index = mSampleNumberIndexMap;
    const std::uint64_t stride = position.mIndexMapPosition - fromEntry;
    const std::uint64_t expected = position.mIndexMapPosition + 2 * stride;
    if (stride < kEntrySpread || expected + kEntrySpread >= index.GetEnd())
        return;
    for (std::uint64_t entry = expected - kEntrySpread; entry <= expected + kEntrySpread; entry += kEntriesPerCacheLine)
        Prefetch(&index[entry]);

    if (index[fromEntry].mCompressionType != position.mCompressionType)
        return;
    const std::uint64_t expectedRun = position.mRunIndex + 2 * (position.mRunIndex - index[fromEntry].mRunIndex);
    VisitRuns(position.mCompressionType, [expectedRun](const auto& words) {
        if (expectedRun >= words.GetBeginning() + kRunSpread && expectedRun + kRunSpread < words.GetEnd()) {
            Prefetch(&words[expectedRun - kRunSpread]);
            Prefetch(&words[expectedRun]);
            Prefetch(&words[expectedRun + kRunSpread]);
        }
    });
}

void BitCollectionSnapshot::FailOnLevelMismatch()
{
    VORSK_FATAL("the bit state does not match");
}
