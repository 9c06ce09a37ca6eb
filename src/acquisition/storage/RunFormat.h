#pragma once

#include <cstdint>
#include <limits>

// A channel is stored as runs of equal samples. Each run is one word, of the smallest of four widths that holds it, in
// the array of that width; a sparse index says where the runs continue. All of this is session file format.

// Names the array that a run word lives in.
enum class CompressionType : std::int32_t { Uncompressed = 0, Rle7 = 1, Rle15 = 2, Rle31 = 3, Rle63 = 4, None = 5 };

// A run word has the level in its top bit and the length, at least 1, below it.
template <typename Word>
inline constexpr unsigned kRunLevelShift = std::numeric_limits<Word>::digits - 1;
template <typename Word>
inline constexpr std::uint64_t kLongestRun = std::numeric_limits<Word>::max() >> 1;

struct Run {
    std::uint64_t mLength;
    int mBit;
};

template <typename Word>
constexpr Word EncodeRunWord(Run run)
{
    return static_cast<Word>(run.mLength | static_cast<std::uint64_t>(run.mBit) << kRunLevelShift<Word>);
}

template <typename Word>
constexpr Run DecodeRunWord(Word word)
{
    return {word & kLongestRun<Word>, static_cast<int>(word >> kRunLevelShift<Word>)};
}

// A run gets an index entry when its width differs from the previous run's, or when the last entry covers this many.
inline constexpr std::uint32_t kRunsPerIndexEntry = 10;

// One entry of the index. It covers consecutive words of one array.
struct SampleNumberIndexMap {
    std::uint64_t mSampleNumber;     // First sample of its first run.
    std::uint64_t mRunIndex;         // Place of that run in the array of mCompressionType.
    std::uint64_t mPreviousRunIndex; // Place of the previous entry's last run; all ones for the very first entry.
    CompressionType mCompressionType;
    std::uint32_t mPadding; // Written to files, so kept at zero.
};
static_assert(sizeof(SampleNumberIndexMap) == 32);
