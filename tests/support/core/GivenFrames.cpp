#include "support/core/GivenFrames.h"

#include "core/session/ServerSession.h"
#include "support/sdk/ScriptedAnalyzer.h"

#include <chrono>
#include <thread>
#include <utility>

HandMadeCapture QuietCapture(std::size_t channelCount)
{
    return {.mSampleCount = 100'000, .mSignals = std::vector<Signal>(channelCount)};
}

std::vector<Frame> CountingFrames(std::uint64_t count, std::uint64_t firstSample, std::uint64_t spacing)
{
    std::vector<Frame> frames;
    for (std::uint64_t frame = 0; frame < count; ++frame) {
        const std::uint64_t start = firstSample + frame * spacing;
        frames.push_back({.mFirstSample = start, .mLastSample = start + 4, .mValue = frame % 256});
    }
    return frames;
}

std::uint32_t AddAnalyzerOfFrames(ApiServer& api, std::vector<Frame> frames, const FrameGate* gate)
{
    auto decode = [frames = std::move(frames), limit = gate ? gate->GetLimit() : nullptr](DecodeRun&,
                                                                                          AnalyzerResults& results) {
        for (std::uint64_t frame = 0; frame < frames.size(); ++frame) {
            while (limit && frame >= *limit)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            results.AddFrame(frames[frame]);
        }
    };
    const std::uint32_t index = api.ActiveSession()->AddAnalyzer(std::make_shared<ScriptedAnalyzer>(std::move(decode)));
    api.StartAnalyzerAt(index, 0);
    return index;
}
