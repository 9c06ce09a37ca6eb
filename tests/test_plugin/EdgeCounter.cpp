// A plug-in for the tests of the settings form and the plug-in manager. Its form has, in this order:
//
//   "Input"       channel, required             key "input"
//   "Edges"       list: Rising 1, Falling 0.5   key "edges", Rising at first
//   "First count" integer in [-1, 255]          key "first", 1 at first
//   "Label"       text                          key "label", "edge" at first; an empty one is refused
//   "Markers"     check box "Mark every edge"   key "markers", on at first
//   "Spare"       channel, optional, never read key "spare"
//
// Each chosen edge gives one frame that lasts until the next edge, with the text "<label> <count>". It has two export
// options and no simulation.

#include <vorsk/AnalyzerPluginEntry.h>
#include <vorsk/AnalyzerResults.h>
#include <vorsk/AnalyzerSettings.h>
#include <vorsk/ChannelCursor.h>
#include <vorsk/DecodeRun.h>
#include <vorsk/ExportJob.h>

namespace {

constexpr double kRising = 1;
constexpr double kFalling = 0.5;
constexpr std::uint32_t kExportCounts = 3;
constexpr std::uint32_t kExportTimes = 7;

struct CounterOptions {
    Channel mInput;
    bool mCountsRisingEdges;
    int mFirstCount;
    std::string mLabel;
    bool mMarksEdges;
};

class CounterSettings final : public AnalyzerSettings {
public:
    CounterSettings()
    {
        Add<AnalyzerSettingInterfaceChannel>({"spare", "Spare", "Not read."}, ChannelNeed::Optional);
        OfferExport(kExportCounts, "Export counts", {{"Text", "txt"}, {"Comma separated", "csv"}});
        OfferExport(kExportTimes, "Export times", {{"Comma separated", "csv"}});
    }

    CounterOptions Options() const
    {
        return {mInput.Applied(), mEdges.Applied() == kRising, mFirstCount.Applied(), mLabel.Applied(),
                mMarkers.Applied()};
    }

private:
    std::string Objection() const override { return *mLabel.GetText() == '\0' ? "The label must not be empty." : ""; }

    AnalyzerSettingInterfaceChannel& mInput =
        Add<AnalyzerSettingInterfaceChannel>({"input", "Input", "The line to watch."}, ChannelNeed::Required);
    AnalyzerSettingInterfaceNumberList& mEdges = Add<AnalyzerSettingInterfaceNumberList>(
        {"edges", "Edges", "The edges to count."},
        NumberChoices{{kRising, "Rising", "Low to high."}, {kFalling, "Falling", "High to low."}}, kRising);
    AnalyzerSettingInterfaceInteger& mFirstCount =
        Add<AnalyzerSettingInterfaceInteger>({"first", "First count", "The number of the first edge."}, -1, 255, 1);
    AnalyzerSettingInterfaceText& mLabel =
        Add<AnalyzerSettingInterfaceText>({"label", "Label", "Stands before each count."}, "edge");
    AnalyzerSettingInterfaceBool& mMarkers =
        Add<AnalyzerSettingInterfaceBool>({"markers", "Markers", "Puts a dot on each."}, "Mark every edge", true);
};

class CounterResults final : public AnalyzerResults {
public:
    explicit CounterResults(const CounterOptions& options)
        : AnalyzerResults({options.mInput}, {options.mInput}), mOptions(options)
    {
    }

    const CounterOptions mOptions;

private:
    std::string CountText(const Frame& frame) const
    {
        return std::to_string(mOptions.mFirstCount + static_cast<std::int64_t>(frame.mValue));
    }

    std::vector<std::string> BubbleTexts(const Frame& frame, const Channel&, DisplayBase) const override
    {
        return {CountText(frame), mOptions.mLabel + ' ' + CountText(frame)};
    }

    void Export(ExportJob& job) const override
    {
        while (const auto frame = job.NextFrame())
            job.WriteRow({job.OptionId() == kExportTimes ? job.TimeOf(frame->mFirstSample) : CountText(*frame)});
    }
};

class EdgeCounter final : public Analyzer2 {
public:
    static constexpr const char* kName = "Edge Counter";

    EdgeCounter() : Analyzer2(std::make_unique<CounterSettings>()) {}

    const char* Name() const override { return kName; }
    std::uint32_t MinimumSampleRate() const override { return 1; }

    void Decode(DecodeRun& run) override
    {
        auto& results = run.ResultsAs<CounterResults>();
        const CounterOptions& options = results.mOptions;
        ChannelCursor& input = run.OpenChannel(options.mInput);
        for (std::uint64_t count = 0;;) {
            input.StepToEdge();
            if (input.IsHigh() != options.mCountsRisingEdges)
                continue;
            if (options.mMarksEdges)
                results.AddMarker(options.mInput, input.Sample(), MarkerType::Dot);
            results.AddFrame({.mFirstSample = input.Sample(), .mLastSample = input.PeekEdge() - 1, .mValue = count++});
        }
    }

private:
    std::unique_ptr<AnalyzerResults> MakeResults() const override
    {
        return std::make_unique<CounterResults>(SettingsAs<CounterSettings>().Options());
    }
};

} // namespace

VORSK_ANALYZER_PLUGIN(EdgeCounter)
