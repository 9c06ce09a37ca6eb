#include "SpiDecoder.h"
#include "SpiResults.h"
#include "SpiSettings.h"
#include "SpiSimulator.h"

#include <vorsk/AnalyzerPluginEntry.h>

class SpiAnalyzer final : public Analyzer2 {
public:
    static constexpr const char* kName = "SPI";

    SpiAnalyzer() : Analyzer2(std::make_unique<SpiSettings>()) {}

    const char* Name() const override { return kName; }
    void Decode(DecodeRun& run) override { SpiDecoder(run).Run(); }

    // The decoder needs a sample in each half of a clock period, but the bus may be clocked as slowly as it likes and
    // no setting says how fast it is. So no rate can be ruled out beforehand.
    std::uint32_t MinimumSampleRate() const override { return 1; }

private:
    SpiOptions Options() const { return SettingsAs<SpiSettings>().Options(); }

    std::unique_ptr<AnalyzerResults> MakeResults() const override { return std::make_unique<SpiResults>(Options()); }

    std::unique_ptr<TrafficSimulator> MakeSimulator(std::uint32_t sampleRateHz) const override
    {
        return std::make_unique<SpiSimulator>(Options(), sampleRateHz);
    }
};

VORSK_ANALYZER_PLUGIN(SpiAnalyzer)
