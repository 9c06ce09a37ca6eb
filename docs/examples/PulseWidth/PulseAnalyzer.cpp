#include <vorsk/AnalyzerHelpers.h>
#include <vorsk/AnalyzerPluginEntry.h>
#include <vorsk/AnalyzerResults.h>
#include <vorsk/AnalyzerSettings.h>
#include <vorsk/ChannelCursor.h>
#include <vorsk/DecodeRun.h>
#include <vorsk/ExportJob.h>

// The form. Checking, saving and loading come with it.
struct PulseSettings final : AnalyzerSettings {
    PulseSettings() { OfferCsvExport(); }

    AnalyzerSettingInterfaceChannel& mInput =
        Add<AnalyzerSettingInterfaceChannel>({"input", "Input", "The line to measure."}, ChannelNeed::Required);
};

// The frames of one run, their texts, and a copy of the settings that they were decoded with.
struct PulseResults final : AnalyzerResults {
    explicit PulseResults(Channel input) : AnalyzerResults({input}, {input}), mInput(input) {}

    std::vector<std::string> BubbleTexts(const Frame& frame, const Channel&, DisplayBase base) const override
    {
        const std::string width = AnalyzerHelpers::FormatValue(frame.mValue, 32, base);
        return {width, "high for " + width + " samples"};
    }

    void Export(ExportJob& job) const override
    {
        job.WriteRow({"Time [s]", "Samples"});
        while (const auto frame = job.NextFrame())
            job.WriteRow({job.TimeOf(frame->mFirstSample), std::to_string(frame->mValue)});
    }

    const Channel mInput;
};

struct PulseAnalyzer final : Analyzer2 {
    static constexpr const char* kName = "Pulse Width";

    PulseAnalyzer() : Analyzer2(std::make_unique<PulseSettings>()) {}
    const char* Name() const override { return kName; }
    std::uint32_t MinimumSampleRate() const override { return 1; }

    std::unique_ptr<AnalyzerResults> MakeResults() const override
    {
        return std::make_unique<PulseResults>(SettingsAs<PulseSettings>().mInput.Applied());
    }

    void Decode(DecodeRun& run) override
    {
        auto& results = run.ResultsAs<PulseResults>();
        ChannelCursor& line = run.OpenChannel(results.mInput);
        for (;;) {
            line.StepToEdge();
            if (!line.IsHigh())
                continue;
            const std::uint64_t rise = line.Sample();
            const std::uint64_t fall = line.PeekEdge();
            results.AddMarker(results.mInput, rise, MarkerType::UpArrow);
            results.AddFrame({.mFirstSample = rise, .mLastSample = fall - 1, .mValue = fall - rise});
        }
    }
};

VORSK_ANALYZER_PLUGIN(PulseAnalyzer)
