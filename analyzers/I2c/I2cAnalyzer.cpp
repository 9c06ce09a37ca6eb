#include "I2cDecoder.h"
#include "I2cResults.h"
#include "I2cSettings.h"
#include "I2cSimulator.h"

#include <vorsk/AnalyzerPluginEntry.h>

class I2cAnalyzer final : public Analyzer2 {
public:
    static constexpr const char* kName = "I2C";

    I2cAnalyzer() : Analyzer2(std::make_unique<I2cSettings>()) {}

    const char* Name() const override { return kName; }
    void Decode(DecodeRun& run) override { I2cDecoder(run).Run(); }

    // The shortest phase of a standard 100 kHz bus lasts 4 microseconds; this puts two samples into it. A faster bus
    // needs a rate that much higher.
    std::uint32_t MinimumSampleRate() const override { return 500'000; }

private:
    I2cOptions Options() const { return SettingsAs<I2cSettings>().Options(); }

    std::unique_ptr<AnalyzerResults> MakeResults() const override { return std::make_unique<I2cResults>(Options()); }

    std::unique_ptr<TrafficSimulator> MakeSimulator(std::uint32_t sampleRateHz) const override
    {
        return std::make_unique<I2cSimulator>(Options(), sampleRateHz);
    }
};

VORSK_ANALYZER_PLUGIN(I2cAnalyzer)
