#include "SerialDecoder.h"
#include "SerialResults.h"
#include "SerialSettings.h"
#include "SerialSimulator.h"

#include <vorsk/AnalyzerPluginEntry.h>

class SerialAnalyzer final : public Analyzer2 {
public:
    static constexpr const char* kName = "Async Serial";

    SerialAnalyzer() : Analyzer2(std::make_unique<SerialSettings>()) {}

    const char* Name() const override { return kName; }
    void Decode(DecodeRun& run) override { SerialDecoder(run).Run(); }

    // The middle of a bit is found to within one sample. At four samples a bit that leaves a quarter of a bit, which
    // is what a sender 2% off its rate has drifted by the end of the longest word.
    std::uint32_t MinimumSampleRate() const override { return 4 * Options().mBitRate; }

private:
    SerialOptions Options() const { return SettingsAs<SerialSettings>().Options(); }

    std::unique_ptr<AnalyzerResults> MakeResults() const override { return std::make_unique<SerialResults>(Options()); }

    std::unique_ptr<TrafficSimulator> MakeSimulator(std::uint32_t sampleRateHz) const override
    {
        return std::make_unique<SerialSimulator>(Options(), sampleRateHz);
    }
};

VORSK_ANALYZER_PLUGIN(SerialAnalyzer)
