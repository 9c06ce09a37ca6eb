#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <span>

// Walks forward over one channel of a capture. An edge lies at the first sample of the new level.
//
// An operation that needs samples which have not arrived yet waits for them. When they never will, it unwinds the
// decoder with an exception that is no std::exception and must not be swallowed. Once the run has been told to stop,
// every operation below that moves or looks ahead unwinds it the same way, so a decoder needs no checks of its own.
class ChannelCursor {
public:
    ChannelCursor(const ChannelCursor&) = delete;
    ChannelCursor& operator=(const ChannelCursor&) = delete;

    std::uint64_t Sample() const { return mSample; }
    bool IsHigh() const { return mIsHigh; }

    // The sample of the next edge, without moving.
    std::uint64_t PeekEdge()
    {
        UnwindIfStopped();
        return NextEdge();
    }

    // Whether the next edge lies at or before `sample`, without moving.
    bool ChangesBy(std::uint64_t sample)
    {
        UnwindIfStopped();
        return HasEdgeBy(sample);
    }

    // Whether there is a further edge at all. The one question that the end of the data answers without unwinding,
    // and that does not count as progress however far it looks.
    bool HasNextEdge();

    void StepToEdge()
    {
        UnwindIfStopped();
        Step();
    }

    // Moves to `sample` and returns the level there. A sample that lies behind leaves the cursor where it is.
    bool StepTo(std::uint64_t sample)
    {
        UnwindIfStopped();
        while (HasEdgeBy(sample))
            Step();
        mSample = std::max(mSample, sample);
        return mIsHigh;
    }

    // The sample of the next edge on either of two channels, without moving. Unlike two calls of PeekEdge, it neither
    // waits for a silent channel nor gives up when only one of them has no edge left.
    friend std::uint64_t PeekEitherEdge(ChannelCursor& one, ChannelCursor& other)
    {
        one.UnwindIfStopped();
        for (;;) {
            ChannelCursor& nearer = one.SteadyUntil() <= other.SteadyUntil() ? one : other;
            if (!nearer.mEdges.empty())
                return nearer.mEdges.front();
            nearer.ReadAheadOrUnwind();
        }
    }

protected:
    // `stopRequested` is set once the run is told to stop, and outlives the cursor.
    explicit ChannelCursor(const std::atomic<bool>& stopRequested) : mStopRequested(stopRequested) {}
    virtual ~ChannelCursor() = default;

    // Called when mEdges is used up: refills it, or at least moves mReadEnd on; false at the end of the data. Edges
    // are handed over in batches so that the steps above stay inline.
    virtual bool ReadAhead() = 0;

    // The decoder is done with everything before mReadEnd.
    virtual void ReportProgress() = 0;

    std::uint64_t mSample = 0;
    bool mIsHigh = false;
    std::span<const std::uint64_t> mEdges; // Every edge after mSample and before mReadEnd.
    std::uint64_t mReadEnd = 0;

private:
    // The steps above without the look at the stop, which each makes once. What they wait for ends at a stop anyway.
    std::uint64_t NextEdge()
    {
        while (mEdges.empty())
            ReadAheadOrUnwind();
        return mEdges.front();
    }
    bool HasEdgeBy(std::uint64_t sample)
    {
        while (mEdges.empty() && sample >= mReadEnd)
            ReadAheadOrUnwind();
        return !mEdges.empty() && mEdges.front() <= sample;
    }
    void Step()
    {
        mSample = NextEdge();
        mIsHigh = !mIsHigh;
        mEdges = mEdges.subspan(1);
    }

    // Relaxed: the stop only has to be seen soon, and the steps stay inline and cheap.
    void UnwindIfStopped() const
    {
        if (mStopRequested.load(std::memory_order_relaxed)) [[unlikely]]
            Unwind();
    }
    [[noreturn]] static void Unwind();
    void ReadAheadOrUnwind();
    std::uint64_t SteadyUntil() const { return mEdges.empty() ? mReadEnd : mEdges.front(); }

    const std::atomic<bool>& mStopRequested;
};
