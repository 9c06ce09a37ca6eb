// A plug-in that throws from the one call that PROBE_FAULT names, or, for "CreateAnalyzerNull", makes no analyzer. It
// is registered as "Probe <fault>". Its form has a required channel "input" and two rows of its own, "probe" and
// "number", whose operations may be the failing ones; "number" is parsed only when the saved settings hold it. It
// decodes nothing, exports nothing, and simulates no traffic unless asked to fail doing so.
//
// Three faults never return from Decode: "DecodeAsksCursor" asks the input's cursor whether there is a next edge, again
// and again without moving; "DecodeSpins" spins without calling the SDK at all; and "DecodeFloods" reads its input to
// the end and asks again there, swallows the stop, and then adds a frame and a marker again and again, swallowing
// whatever that throws, and says on standard error how far it has come. "ExportSpins" decodes nothing, and its export
// spins without calling the SDK, as "DecodeSpins" does. "ExportFloods" decodes nothing, and its export writes a row and
// 64 KiB again and again, a little over a millisecond apart, swallowing whatever that throws, and says on standard
// error how far it has come.

#include <vorsk/AnalyzerPluginEntry.h>
#include <vorsk/AnalyzerResults.h>
#include <vorsk/AnalyzerSettings.h>
#include <vorsk/ChannelCursor.h>
#include <vorsk/DecodeRun.h>
#include <vorsk/ExportJob.h>
#include <vorsk/TrafficSimulator.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace {

constexpr std::string_view kFault = PROBE_FAULT;

void FailIn(std::string_view call)
{
    if (call == kFault)
        throw std::runtime_error("probe fault in " + std::string(call));
}

// How often "DecodeSpins" or "ExportSpins" has gone round, so that a test can know that the call is under way.
std::atomic<std::uint64_t> gSpins;

[[noreturn]] void Spin()
{
    for (;;)
        gSpins.fetch_add(1, std::memory_order_relaxed);
}

class ProbeRow final : public AnalyzerSettingInterface {
public:
    explicit ProbeRow(SettingCaption caption) : AnalyzerSettingInterface(std::move(caption)) {}
    // Not the SDK's Bool row, which the program must not take it for.
    AnalyzerInterfaceTypeId GetType() const override
    {
        FailIn("GetType");
        return AnalyzerInterfaceTypeId::Bool;
    }

private:
    std::string Objection() const override
    {
        FailIn("RowObjection");
        return {};
    }
    void Apply() override { FailIn("RowApply"); }
    std::string Save() const override
    {
        FailIn("RowSave");
        return "1";
    }
    void Load(const std::optional<std::string>&) override { FailIn("RowLoad"); }
};

class ProbeNumber final : public SettingRow<int> {
public:
    explicit ProbeNumber(SettingCaption caption) : SettingRow(std::move(caption), 0) {}
    AnalyzerInterfaceTypeId GetType() const override { return AnalyzerInterfaceTypeId::Integer; }

private:
    std::string Save() const override { return std::to_string(Applied()); }
    std::optional<int> Parse(std::string_view) const override
    {
        FailIn("RowParse");
        return 1;
    }
};

class ProbeSettings final : public AnalyzerSettings {
public:
    ProbeSettings()
    {
        Add<ProbeRow>({"probe", "Probe", "Fails on request."});
        Add<ProbeNumber>({"number", "Number", "Fails to parse on request."});
    }

    bool ApplyInterfaces() override
    {
        FailIn("ApplyInterfaces");
        return AnalyzerSettings::ApplyInterfaces();
    }
    void LoadText(const char* text) override
    {
        FailIn("LoadText");
        AnalyzerSettings::LoadText(text);
    }
    const char* SaveText() override
    {
        FailIn("SaveText");
        return AnalyzerSettings::SaveText();
    }

    AnalyzerSettingInterfaceChannel& mInput =
        Add<AnalyzerSettingInterfaceChannel>({"input", "Input", "Not read."}, ChannelNeed::Required);

private:
    std::string Objection() const override
    {
        FailIn("Objection");
        return {};
    }
};

class ProbeResults final : public AnalyzerResults {
public:
    explicit ProbeResults(const Channel& input) : AnalyzerResults({}, {input}) {}
    std::vector<std::string> BubbleTexts(const Frame&, const Channel&, DisplayBase) const override { return {}; }
    void Export(ExportJob& job) const override
    {
        if (kFault == "ExportSpins")
            Spin();
        if (kFault == "ExportFloods")
            SwallowTheCancelAndWrite(job);
    }

private:
    [[noreturn]] static void SwallowTheCancelAndWrite(ExportJob& job)
    {
        const std::string block(64 << 10, 'x');
        for (std::uint64_t round = 1;; ++round) {
            try {
                job.WriteRow({"flood", std::to_string(round)});
            } catch (...) {
            }
            try {
                job.Write(block);
            } catch (...) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (round % kRoundsToReport == 0)
                std::fprintf(stderr, "Probe " PROBE_FAULT ": %llu rounds of writes\n",
                             static_cast<unsigned long long>(round));
        }
    }
    static constexpr std::uint64_t kRoundsToReport = 256;
};

class ProbeAnalyzer final : public Analyzer2 {
public:
    static inline const std::string kName = "Probe " + std::string(kFault);

    ProbeAnalyzer() : Analyzer2(std::make_unique<ProbeSettings>()) { FailIn("CreateAnalyzer"); }

    const char* Name() const override
    {
        FailIn("Name");
        return kName.c_str();
    }
    std::uint32_t MinimumSampleRate() const override
    {
        FailIn("MinimumSampleRate");
        return 1;
    }
    bool WantsRerun() override
    {
        FailIn("WantsRerun");
        return false;
    }
    void Decode(DecodeRun& run) override
    {
        if (kFault == "DecodeAsksCursor") {
            ChannelCursor& input = run.OpenChannel(SettingsAs<ProbeSettings>().mInput.Applied());
            for (;;)
                static_cast<void>(input.HasNextEdge());
        }
        if (kFault == "DecodeFloods")
            SwallowTheStopAndFlood(run);
        if (kFault == "DecodeSpins")
            Spin();
    }
    std::uint32_t Simulate(std::uint64_t newestSample, std::uint32_t sampleRateHz,
                           std::vector<SimulationChannelDescriptor*>& descriptors) override
    {
        FailIn("Simulate");
        return Analyzer2::Simulate(newestSample, sampleRateHz, descriptors);
    }

private:
    [[noreturn]] void SwallowTheStopAndFlood(DecodeRun& run) const
    {
        const Channel channel = SettingsAs<ProbeSettings>().mInput.Applied();
        ChannelCursor& input = run.OpenChannel(channel);
        try {
            for (;;) {
                if (input.HasNextEdge())
                    input.StepToEdge();
            }
        } catch (...) {
        }
        auto& results = run.ResultsAs<ProbeResults>();
        for (std::uint64_t round = 1;; ++round) {
            const std::uint64_t sample = input.Sample() + round;
            try {
                results.AddFrame({.mFirstSample = sample, .mLastSample = sample});
                results.AddMarker(channel, sample, MarkerType::Dot);
            } catch (...) {
            }
            if (round % kRoundsToReport == 0)
                std::fprintf(stderr, "%s: %llu rounds of results calls since the stop\n", kName.c_str(),
                             static_cast<unsigned long long>(round));
        }
    }
    static constexpr std::uint64_t kRoundsToReport = 1 << 20;

    std::unique_ptr<AnalyzerResults> MakeResults() const override
    {
        return std::make_unique<ProbeResults>(SettingsAs<ProbeSettings>().mInput.Applied());
    }
    std::unique_ptr<TrafficSimulator> MakeSimulator(std::uint32_t) const override
    {
        FailIn("MakeSimulator");
        return nullptr;
    }
};

} // namespace

VORSK_PLUGIN_ENTRY const char* GetAnalyzerName()
{
    FailIn("GetAnalyzerName");
    return ProbeAnalyzer::kName.c_str();
}

VORSK_PLUGIN_ENTRY Analyzer* CreateAnalyzer()
{
    return kFault == "CreateAnalyzerNull" ? nullptr : new ProbeAnalyzer;
}

VORSK_PLUGIN_ENTRY void DestroyAnalyzer(Analyzer* analyzer)
{
    const std::unique_ptr<Analyzer> owned(analyzer);
    owned->StopWorkerThread();
    FailIn("DestroyAnalyzer");
}

// Not part of the plug-in interface: read by the tests through the loaded library.
VORSK_PLUGIN_ENTRY std::uint64_t ProbeSpinsSoFar()
{
    return gSpins.load(std::memory_order_relaxed);
}
