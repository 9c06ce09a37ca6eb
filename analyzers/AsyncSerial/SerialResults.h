#pragma once

#include "SerialOptions.h"

#include <vorsk/AnalyzerResults.h>

// A frame is one word, in mValue.
class SerialResults final : public AnalyzerResults {
public:
    static constexpr std::uint32_t kFramingError = 1;
    static constexpr std::uint32_t kParityError = 2;

    explicit SerialResults(const SerialOptions& options);

    const SerialOptions& Options() const { return mOptions; }

private:
    std::vector<std::string> BubbleTexts(const Frame& frame, const Channel& channel, DisplayBase base) const override;
    void Export(ExportJob& job) const override;

    const SerialOptions mOptions;
};
