#include "app/window/WindowTitle.h"

#include "core/session/Session.h"
#include "foundation/ComputationUtilities.h"
#include "foundation/NumberFormatting.h"

namespace {
std::string Format(double value, const std::string& unit)
{
    return GetFormattedNumber(value, unit, true, 3);
}

std::string DescribeCapture(const CaptureSettings& capture)
{
    std::string text;
    if (capture.mDigitalSampleRateHz != 0)
        text += Format(capture.mDigitalSampleRateHz, "Hz") + " Digital, ";
    if (capture.mAnalogSampleRateHz != 0)
        text += Format(capture.mAnalogSampleRateHz, "Hz") + " Analog, ";
    const double timeBase = LcmWithFactors(capture.mDigitalSampleRateHz, capture.mAnalogSampleRateHz);
    return text + Format(static_cast<double>(capture.mNumSamples) / timeBase, "s");
}
} // namespace

std::string FormatWindowTitle(bool realDeviceConnected, const Session* shown)
{
    std::string title = "Brelix Vorsk";
    const auto append = [&title](const std::string& part) { title += " - [" + part + "]"; };

    append(realDeviceConnected ? "Connected" : "Disconnected");
    if (shown) {
        if (!shown->GetSessionPath().empty())
            append(shown->GetSessionPath());
        append(DescribeCapture(shown->GetCaptureSettings()));
    }
    return title;
}
