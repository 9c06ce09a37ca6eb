#include "acquisition/storage/SampleEncoder.h"

#include "acquisition/storage/RunWriter.h"
#include "foundation/VorskDebug.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

namespace {

static_assert(std::endian::native == std::endian::little);

constexpr std::size_t kBlockSamples = 64;

template <typename Word>
std::uint64_t Load(const std::uint8_t* bytes)
{
    Word word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

class BytePerSampleEncoder final : public SampleEncoder {
public:
    explicit BytePerSampleEncoder(std::vector<Output> outputs) : mOutputs(std::move(outputs))
    {
        for (const Output& output : mOutputs)
            VORSK_CHECK(output.mChannelIndex < 8, "Invalid num_channels");
    }

    std::uint64_t Encode(std::span<const std::uint8_t> bytes) override
    {
        // A block is compared with itself one byte earlier, so the first block and a short last one need a copy.
        std::size_t done = 0;
        while (done < bytes.size()) {
            const std::size_t length = std::min(kBlockSamples, bytes.size() - done);
            if (done == 0 || length < kBlockSamples)
                EncodePaddedBlock(bytes.subspan(done, length), done == 0 ? mLastByte : bytes[done - 1]);
            else
                EncodeBlock(&bytes[done]);
            done += length;
            mSampleCount += length;
        }
        if (!bytes.empty())
            mLastByte = bytes.back();
        for (const Output& output : mOutputs)
            output.mWriter->ExtendTo(mSampleCount);
        return mSampleCount;
    }

    std::uint64_t CountSamples(std::uint64_t byteCount) const override { return byteCount; }

private:
    // Eight words of eight samples each.
    using Changes = std::array<std::uint64_t, kBlockSamples / 8>;
    static constexpr std::uint64_t kBitZeroOfEachByte = 0x0101010101010101;

    void EncodePaddedBlock(std::span<const std::uint8_t> samples, std::uint8_t previous)
    {
        std::array<std::uint8_t, 1 + kBlockSamples> padded;
        padded.fill(samples.back());
        padded[0] = previous;
        std::ranges::copy(samples, padded.begin() + 1);
        EncodeBlock(&padded[1]);
    }

    // Reads samples[-1] too.
    void EncodeBlock(const std::uint8_t* samples)
    {
        Changes changes;
        std::uint64_t anyChange = 0;
#pragma GCC unroll 8
        for (std::size_t i = 0; i < changes.size(); ++i) {
            changes[i] = Load<std::uint64_t>(samples + 8 * i) ^ Load<std::uint64_t>(samples + 8 * i - 1);
            anyChange |= changes[i];
        }
        if (anyChange == 0)
            return;
        for (const Output& output : mOutputs) {
            if ((anyChange >> output.mChannelIndex & kBitZeroOfEachByte) != 0)
                output.mWriter->AddEdges(mSampleCount, GatherEdges(changes, output.mChannelIndex));
        }
    }

    static std::uint64_t GatherEdges(const Changes& changes, std::uint32_t channel)
    {
        // The product collects bit 0 of byte k in bit 56 + k.
        constexpr std::uint64_t kGather = 0x0102040810204080;
        std::uint64_t edges = 0;
#pragma GCC unroll 8
        for (std::size_t i = 0; i < changes.size(); ++i)
            edges |= ((changes[i] >> channel & kBitZeroOfEachByte) * kGather >> 56) << 8 * i;
        return edges;
    }

    std::vector<Output> mOutputs;
    std::uint64_t mSampleCount = 0;
    std::uint8_t mLastByte = 0;
};

class WordPerChannelEncoder final : public SampleEncoder {
public:
    explicit WordPerChannelEncoder(std::vector<Output> outputs)
        : mOutputs(std::move(outputs)), mGroupBytes(2 * mOutputs.size())
    {
    }

    std::uint64_t Encode(std::span<const std::uint8_t> bytes) override
    {
        if (mOutputs.empty())
            return 0;
        if (!mCarryBytes.empty()) {
            const auto rest = bytes.first(std::min(bytes.size(), mGroupBytes - mCarryBytes.size()));
            mCarryBytes.insert(mCarryBytes.end(), rest.begin(), rest.end());
            bytes = bytes.subspan(rest.size());
            if (mCarryBytes.size() < mGroupBytes)
                return mSampleCount;
            EncodeGroups(mCarryBytes.data(), 1);
        }
        while (bytes.size() >= mGroupBytes) {
            const std::size_t groups = std::min(bytes.size() / mGroupBytes, kGroupsPerPass);
            EncodeGroups(bytes.data(), groups);
            bytes = bytes.subspan(groups * mGroupBytes);
        }
        mCarryBytes.assign(bytes.begin(), bytes.end());
        return mSampleCount;
    }

    std::uint64_t CountSamples(std::uint64_t byteCount) const override
    {
        return mOutputs.empty() ? 0 : 8 * byteCount / mOutputs.size();
    }

private:
    static constexpr std::size_t kWordSamples = 16;
    static constexpr std::size_t kGroupsPerBlock = kBlockSamples / kWordSamples;
    // Few enough to stay in the fastest cache while one channel after the other is read from them.
    static constexpr std::size_t kGroupsPerPass = 512;

    void EncodeGroups(const std::uint8_t* groups, std::size_t groupCount)
    {
        for (std::size_t position = 0; position < mOutputs.size(); ++position)
            EncodeChannel(*mOutputs[position].mWriter, groups + 2 * position, groupCount);
        mSampleCount += groupCount * kWordSamples;
    }

    void EncodeChannel(RunWriter& writer, const std::uint8_t* words, std::size_t wordCount) const
    {
        const std::size_t stride = mGroupBytes;
        const auto wordAt = [=](std::size_t i) { return Load<std::uint16_t>(words + i * stride); };
        std::uint64_t steady = SteadyBlock(writer);
        const auto addBlock = [&](std::size_t i, std::uint64_t samples, std::uint64_t validBits) {
            if (((samples ^ steady) & validBits) == 0)
                return;
            const std::uint64_t edges = (samples ^ (samples >> 1 | steady << 63)) & validBits;
            writer.AddEdges(mSampleCount + i * kWordSamples, ReverseBits(edges));
            steady = SteadyBlock(writer);
        };

        // The earliest sample goes to bit 63.
        std::size_t i = 0;
        for (; i + kGroupsPerBlock <= wordCount; i += kGroupsPerBlock)
            addBlock(i, wordAt(i) << 48 | wordAt(i + 1) << 32 | wordAt(i + 2) << 16 | wordAt(i + 3), UINT64_MAX);
        for (; i < wordCount; ++i)
            addBlock(i, wordAt(i) << 48, UINT64_MAX << 48);
        writer.ExtendTo(mSampleCount + wordCount * kWordSamples);
    }

    // What 64 samples without an edge would look like.
    static std::uint64_t SteadyBlock(const RunWriter& writer) { return -static_cast<std::uint64_t>(writer.GetLevel()); }

    static std::uint64_t ReverseBits(std::uint64_t bits)
    {
        bits = (bits & 0x5555555555555555) << 1 | (bits >> 1 & 0x5555555555555555);
        bits = (bits & 0x3333333333333333) << 2 | (bits >> 2 & 0x3333333333333333);
        bits = (bits & 0x0F0F0F0F0F0F0F0F) << 4 | (bits >> 4 & 0x0F0F0F0F0F0F0F0F);
        return __builtin_bswap64(bits);
    }

    std::vector<Output> mOutputs;
    std::size_t mGroupBytes;
    std::uint64_t mSampleCount = 0;
    // The start of a group that the next buffer completes.
    std::vector<std::uint8_t> mCarryBytes;
};

} // namespace

std::unique_ptr<SampleEncoder> SampleEncoder::Create(PackingType packingType, std::vector<Output> outputs)
{
    switch (packingType) {
    case PackingType::BytePerSample:
        return std::make_unique<BytePerSampleEncoder>(std::move(outputs));
    case PackingType::WordPerChannel:
        return std::make_unique<WordPerChannelEncoder>(std::move(outputs));
    }
    VORSK_FATAL("Unknown packing type");
}
