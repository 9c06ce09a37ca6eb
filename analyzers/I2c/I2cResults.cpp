#include "I2cResults.h"

#include <vorsk/AnalyzerHelpers.h>
#include <vorsk/ExportJob.h>

#include <array>

namespace {

std::string KindText(const Frame& frame)
{
    static constexpr std::array kTexts{"Start", "Repeated start", "Stop", "Address", "Data", "Incomplete byte"};
    return kTexts.at(frame.mKind);
}

// An address is never a character.
std::string AddressText(const Frame& frame, DisplayBase base)
{
    const bool isText = base == DisplayBase::Ascii || base == DisplayBase::AsciiHex;
    return AnalyzerHelpers::FormatValue(frame.mSecondValue, 7, isText ? DisplayBase::Hexadecimal : base);
}

std::string DataText(const Frame& frame, DisplayBase base)
{
    return AnalyzerHelpers::FormatValue(frame.mValue, 8, base);
}

std::string DirectionText(const Frame& frame)
{
    return frame.mFlags & I2cResults::kRead ? "Read" : "Write";
}

std::string AcknowledgeText(const Frame& frame)
{
    return frame.mFlags & I2cResults::kAcknowledged ? "ACK" : "NAK";
}

} // namespace

I2cResults::I2cResults(const I2cOptions& options)
    : AnalyzerResults({options.mSda}, {options.mSda, options.mScl}), mOptions(options)
{
}

std::vector<std::string> I2cResults::BubbleTexts(const Frame& frame, const Channel&, DisplayBase base) const
{
    switch (frame.mKind) {
    case kStart:
        return {"S", KindText(frame)};
    case kRepeatedStart:
        return {"Sr", KindText(frame)};
    case kStop:
        return {"P", KindText(frame)};
    case kAddress: {
        const std::string letter = DirectionText(frame).substr(0, 1);
        const std::string address = ' ' + AddressText(frame, base);
        const std::string acknowledge = ' ' + AcknowledgeText(frame);
        return {letter, letter + address, letter + address + acknowledge,
                DirectionText(frame) + " address" + address + acknowledge};
    }
    case kData: {
        const std::string data = DataText(frame, base);
        const std::string acknowledged = data + ' ' + AcknowledgeText(frame);
        return {data, acknowledged, "Data " + acknowledged};
    }
    }
    return {"!", KindText(frame)};
}

void I2cResults::Export(ExportJob& job) const
{
    job.WriteRow({"Time [s]", "Event", "Address", "Direction", "Data", "Acknowledge"});
    while (const auto frame = job.NextFrame()) {
        const std::string time = job.TimeOf(frame->mFirstSample);
        if (frame->mKind == kAddress || frame->mKind == kData) {
            job.WriteRow({time, KindText(*frame), AddressText(*frame, job.Base()), DirectionText(*frame),
                          frame->mKind == kData ? DataText(*frame, job.Base()) : "", AcknowledgeText(*frame)});
        } else {
            job.WriteRow({time, KindText(*frame), "", "", "", ""});
        }
    }
}
