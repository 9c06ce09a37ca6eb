#pragma once

#include "I2cOptions.h"

#include <vorsk/AnalyzerResults.h>

// A frame is a bus condition, or a byte with its acknowledge bit.
class I2cResults final : public AnalyzerResults {
public:
    enum Kind : std::uint32_t {
        kStart = 0,
        kRepeatedStart = 1,
        kStop = 2,
        kAddress = 3,  // mSecondValue is the 7-bit address.
        kData = 4,     // mValue is the byte, mSecondValue the address of its transfer.
        kCutShort = 5, // A start or stop came inside a byte.
    };
    static constexpr std::uint32_t kRead = 1;
    static constexpr std::uint32_t kAcknowledged = 2;

    explicit I2cResults(const I2cOptions& options);

    const I2cOptions& Options() const { return mOptions; }

private:
    std::vector<std::string> BubbleTexts(const Frame& frame, const Channel& channel, DisplayBase base) const override;
    void Export(ExportJob& job) const override;

    const I2cOptions mOptions;
};
