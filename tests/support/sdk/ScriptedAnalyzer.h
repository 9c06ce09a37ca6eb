#pragma once

#include <vorsk/Analyzer.h>
#include <vorsk/AnalyzerHelpers.h>
#include <vorsk/AnalyzerResults.h>
#include <vorsk/AnalyzerSettings.h>
#include <vorsk/DecodeRun.h>
#include <vorsk/ExportJob.h>

#include <functional>
#include <stdexcept>

// Results with bubbles on channels 5 and 2 and markers on channel 0. A frame with flags set cannot be described.
class ScriptedResults final : public AnalyzerResults {
public:
    ScriptedResults() : AnalyzerResults({Channel(1, 5), Channel(), Channel(1, 2)}, {Channel(1, 0)}) {}

private:
    static std::string ValueText(const Frame& frame, DisplayBase base)
    {
        if (frame.mFlags != 0)
            throw std::runtime_error("indescribable");
        return AnalyzerHelpers::FormatValue(frame.mValue, 8, base);
    }

    std::vector<std::string> BubbleTexts(const Frame& frame, const Channel& channel, DisplayBase base) const override
    {
        return {ValueText(frame, base), ValueText(frame, base) + " on " + std::to_string(channel.mChannelIndex)};
    }

    void Export(ExportJob& job) const override
    {
        while (const auto frame = job.NextFrame())
            job.WriteRow({job.TimeOf(frame->mFirstSample), ValueText(*frame, job.Base())});
    }
};

// An analyzer without settings whose worker body is given by the test.
class ScriptedAnalyzer final : public Analyzer2 {
public:
    using Script = std::function<void(DecodeRun&, AnalyzerResults&)>;

    explicit ScriptedAnalyzer(Script script) : Analyzer2(std::make_unique<NoSettings>()), mScript(std::move(script)) {}
    ~ScriptedAnalyzer() override { StopWorkerThread(); }

    void Decode(DecodeRun& run) override { mScript(run, run.ResultsAs<ScriptedResults>()); }
    std::uint32_t MinimumSampleRate() const override { return 1; }
    const char* Name() const override { return "Scripted"; }

private:
    class NoSettings final : public AnalyzerSettings {};

    std::unique_ptr<AnalyzerResults> MakeResults() const override { return std::make_unique<ScriptedResults>(); }

    const Script mScript;
};
