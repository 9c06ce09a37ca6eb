#include "SerialResults.h"

#include <vorsk/ExportJob.h>

namespace {

std::string ErrorText(const Frame& frame)
{
    switch (frame.mFlags) {
    case SerialResults::kFramingError:
        return "framing error";
    case SerialResults::kParityError:
        return "parity error";
    case SerialResults::kFramingError | SerialResults::kParityError:
        return "framing error and parity error";
    }
    return {};
}

} // namespace

SerialResults::SerialResults(const SerialOptions& options)
    : AnalyzerResults({options.mChannel}, {options.mChannel}), mOptions(options)
{
}

std::vector<std::string> SerialResults::BubbleTexts(const Frame& frame, const Channel&, DisplayBase base) const
{
    const std::string value = AnalyzerHelpers::FormatValue(frame.mValue, mOptions.mDataBits, base);
    if (frame.mFlags != 0)
        return {"!", value + " !", value + " (" + ErrorText(frame) + ")"};
    if (base == DisplayBase::AsciiHex)
        return {AnalyzerHelpers::FormatValue(frame.mValue, mOptions.mDataBits, DisplayBase::Ascii), value};
    return {value};
}

void SerialResults::Export(ExportJob& job) const
{
    job.WriteRow({"Time [s]", "Value", "Error"});
    while (const auto frame = job.NextFrame()) {
        job.WriteRow({job.TimeOf(frame->mFirstSample),
                      AnalyzerHelpers::FormatValue(frame->mValue, mOptions.mDataBits, job.Base()), ErrorText(*frame)});
    }
}
