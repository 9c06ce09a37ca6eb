#pragma once

#include "SpiOptions.h"

#include <vorsk/AnalyzerResults.h>

// A frame is one word on both data lines: MOSI in mValue, MISO in mSecondValue.
class SpiResults final : public AnalyzerResults {
public:
    enum Kind : std::uint32_t {
        kWord = 0,
        kCutShort = 1, // The transfer ended inside a word; mValue is the number of bits it got.
    };

    explicit SpiResults(const SpiOptions& options);

    const SpiOptions& Options() const { return mOptions; }

private:
    std::vector<std::string> BubbleTexts(const Frame& frame, const Channel& channel, DisplayBase base) const override;
    void Export(ExportJob& job) const override;

    std::string ErrorText(const Frame& frame) const;

    const SpiOptions mOptions;
};
