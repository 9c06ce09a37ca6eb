#include "SpiResults.h"

#include <vorsk/ExportJob.h>

SpiResults::SpiResults(const SpiOptions& options)
    : AnalyzerResults({options.mMosi, options.mMiso}, {options.mClock, options.mEnable}), mOptions(options)
{
}

std::string SpiResults::ErrorText(const Frame& frame) const
{
    return "incomplete word: " + std::to_string(frame.mValue) + " of " + std::to_string(mOptions.mWordBits) + " bits";
}

std::vector<std::string> SpiResults::BubbleTexts(const Frame& frame, const Channel& channel, DisplayBase base) const
{
    const bool isMosi = channel == mOptions.mMosi;
    const std::string line = isMosi ? "MOSI " : "MISO ";
    if (frame.mKind == kCutShort)
        return {"!", "incomplete", line + ErrorText(frame)};

    const std::string value =
        AnalyzerHelpers::FormatValue(isMosi ? frame.mValue : frame.mSecondValue, mOptions.mWordBits, base);
    return {value, line + value};
}

void SpiResults::Export(ExportJob& job) const
{
    const auto field = [&](const Channel& line, std::uint64_t word) {
        return line == Channel() ? "" : AnalyzerHelpers::FormatValue(word, mOptions.mWordBits, job.Base());
    };

    job.WriteRow({"Time [s]", "MOSI", "MISO", "Error"});
    while (const auto frame = job.NextFrame()) {
        const std::string time = job.TimeOf(frame->mFirstSample);
        if (frame->mKind == kCutShort)
            job.WriteRow({time, "", "", ErrorText(*frame)});
        else
            job.WriteRow({time, field(mOptions.mMosi, frame->mValue), field(mOptions.mMiso, frame->mSecondValue), ""});
    }
}
