#include "acquisition/storage/BitCollectionRecordConversion.h"

#include "acquisition/storage/InvalidStoreError.h"

#include <array>
#include <optional>

namespace {

void Require(bool condition, const char* problem)
{
    InvalidStoreError::ThrowUnless(condition, problem);
}

// The views keep positions as signed 64-bit numbers with 8 fractional bits.
constexpr std::uint64_t kSampleLimit = std::uint64_t{1} << 55;

// Follows the stored runs in index order, as a reader would.
class RunChecker {
public:
    explicit RunChecker(const BitCollectionSnapshot& snapshot) : mSnapshot(snapshot) {}

    void Check()
    {
        const auto& index = mSnapshot.mSampleNumberIndexMap;
        Require(index.GetBeginning() < index.GetEnd(), "a channel's index is empty");
        mSample = index[index.GetBeginning()].mSampleNumber;
        Require(mSample <= mSnapshot.mBeginningSample && mSample < mSnapshot.mAccumulatorSampleNumber,
                "a channel's index starts after its first sample");

        for (std::uint64_t position = index.GetBeginning(); position < index.GetEnd(); ++position) {
            const SampleNumberIndexMap& entry = index[position];
            const CompressionType type = entry.mCompressionType;
            Require(type >= CompressionType::Rle7 && type <= CompressionType::Rle63, "Invalid compression type");
            Require(entry.mSampleNumber == mSample, "an index entry disagrees with the runs before it");
            mSnapshot.VisitRuns(type, [&](const auto& words) {
                const bool isLast = position + 1 == index.GetEnd();
                CheckEntry(entry, words, isLast ? words.GetEnd() : index[position + 1].mPreviousRunIndex + 1);
            });
        }

        Require(mSample == mSnapshot.mAccumulatorSampleNumber && mLevel != mSnapshot.mBitState &&
                    index[index.GetEnd() - 1].mCompressionType == mSnapshot.mCurrentType,
                "a channel's last run does not follow its stored runs");
    }

private:
    template <typename Word>
    void CheckEntry(const SampleNumberIndexMap& entry, const ChunkedArrayView<Word>& words, std::uint64_t runsEnd)
    {
        auto& nextRun = mNextRuns[static_cast<std::size_t>(entry.mCompressionType)];
        Require(entry.mRunIndex == nextRun.value_or(entry.mRunIndex) && entry.mRunIndex >= words.GetBeginning() &&
                    entry.mRunIndex < runsEnd && runsEnd <= words.GetEnd() &&
                    runsEnd - entry.mRunIndex <= kRunsPerIndexEntry,
                "an index entry points to the wrong runs");
        nextRun = runsEnd;

        for (std::uint64_t runIndex = entry.mRunIndex; runIndex < runsEnd; ++runIndex) {
            const Run run = DecodeRunWord(words[runIndex]);
            Require(run.mBit != mLevel, "the bit state does not match");
            Require(run.mLength != 0 && run.mLength <= mSnapshot.mAccumulatorSampleNumber - mSample,
                    "a run has an impossible length");
            mLevel = run.mBit;
            mSample += run.mLength;
        }
    }

    const BitCollectionSnapshot& mSnapshot;
    std::uint64_t mSample = 0;
    int mLevel = -1; // The first run may have either level.
    // For each array, where its next entry has to go on.
    std::array<std::optional<std::uint64_t>, static_cast<std::size_t>(CompressionType::None)> mNextRuns;
};

} // namespace

BitCollectionRecord ToRecord(const BitCollectionSnapshot& snapshot, std::uint32_t sampleRateMultiplier)
{
    return {.mBeginningSample = snapshot.mBeginningSample,
            .mEndingSample = snapshot.mEndingSample,
            .mSampleRateMultiplier = sampleRateMultiplier,
            .mAccumulatorSampleNumber = snapshot.mAccumulatorSampleNumber,
            .mAccumulator = snapshot.mEndingSample - snapshot.mAccumulatorSampleNumber,
            .mBitState = snapshot.mBitState,
            .mCurrentType = snapshot.mCurrentType,
            .mUncompressedData = {},
            .mRle7Data = snapshot.mRle7Data,
            .mRle15Data = snapshot.mRle15Data,
            .mRle31Data = snapshot.mRle31Data,
            .mRle63Data = snapshot.mRle63Data,
            .mSampleNumberIndexMap = snapshot.mSampleNumberIndexMap};
}

BitCollectionSnapshot ToCheckedSnapshot(const BitCollectionRecord& record)
{
    const std::uint64_t ending = record.mEndingSample;
    Require(record.mSampleRateMultiplier != 0, "Invalid sample_rate_multiplier");
    Require(ending < kSampleLimit / record.mSampleRateMultiplier, "a channel is too long");
    Require(record.mBeginningSample < ending || (record.mBeginningSample == 0 && ending == 0),
            "a channel ends before it begins");
    Require(record.mAccumulator <= ending && record.mAccumulatorSampleNumber == ending - record.mAccumulator &&
                (record.mAccumulator != 0 || ending == 0),
            "a channel's last run does not end with the channel");
    Require(record.mBitState == 0 || record.mBitState == 1, "a channel's last run has no level");
    Require(record.mUncompressedData.GetEnd() == 0, "a channel holds uncompressed samples");

    const BitCollectionSnapshot snapshot{.mBeginningSample = record.mBeginningSample,
                                         .mEndingSample = ending,
                                         .mAccumulatorSampleNumber = record.mAccumulatorSampleNumber,
                                         .mBitState = record.mBitState,
                                         .mCurrentType = record.mCurrentType,
                                         .mRle7Data = record.mRle7Data,
                                         .mRle15Data = record.mRle15Data,
                                         .mRle31Data = record.mRle31Data,
                                         .mRle63Data = record.mRle63Data,
                                         .mSampleNumberIndexMap = record.mSampleNumberIndexMap};
    const bool hasStoredRuns = record.mAccumulatorSampleNumber != 0 || record.mCurrentType != CompressionType::None ||
                               record.mSampleNumberIndexMap.GetEnd() != 0;
    if (hasStoredRuns)
        RunChecker(snapshot).Check();
    return snapshot;
}
