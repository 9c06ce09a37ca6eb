#include "app/automation/AutomationCommands.h"

#include "app/window/VorskWindow.h"
#include "core/ApiServer.h"
#include "foundation/settings/DeviceSettings.h"
#include "foundation/settings/Settings.h"

#include <algorithm>
#include <array>

namespace {

constexpr double kShortestSeconds = 0.001;
// Sample positions are also counted with a sign.
constexpr double kTooManySamples = 0x1p63;
constexpr std::array<std::uint32_t, 4> kPretriggerSizes = {1'000'000, 10'000'000, 100'000'000, 1'000'000'000};

QByteArray Line(qulonglong number)
{
    return QByteArray::number(number) + '\n';
}

} // namespace

AutomationCommands::Outcome AutomationCommands::SocketGetSampleRate(const QStringList&)
{
    const Settings& settings = Settings::GetInstance();
    return AutomationReply::WithLines(Line(settings.GetCaptureDigitalSampleRateHz()) +
                                      Line(settings.GetCaptureAnalogSampleRateHz()));
}

AutomationCommands::Outcome AutomationCommands::SocketGetNumSamples(const QStringList&)
{
    return AutomationReply::WithLines(Line(Settings::GetInstance().GetCaptureNumSamples()));
}

AutomationCommands::Outcome AutomationCommands::SocketGetCapturePretriggerBufferSize(const QStringList&)
{
    return AutomationReply::WithLines(Line(Settings::GetInstance().GetCapturePreTriggerBufferSize()));
}

// The set that is shown, so that the indexes are those that an export takes. On the capture tab it is also the set
// that the next capture gets.
AutomationCommands::Outcome AutomationCommands::SocketGetAnalyzers(const QStringList&)
{
    QByteArray lines;
    for (const auto& [index, name] : mWindow.GetApi().GetAnalyzers())
        lines += QByteArray::fromStdString(name) + ", " + Line(index);
    return AutomationReply::WithLines(lines);
}

AutomationCommands::Outcome AutomationCommands::SocketSetSampleRate(const QStringList& fields)
{
    const auto device = mWindow.GetDataFacade()->GetDeviceSettings(Settings::GetInstance().GetCaptureDeviceId());
    bool isNumber = false;
    const std::uint32_t rateHz = fields[1].toUInt(&isNumber);
    if (!isNumber || device->GetEnabledDigitalChannelCount() == 0)
        return AutomationReply::Of(false);

    const std::vector<SampleRateOption> options = device->GetDigitalOnlyPerforamnceOptions();
    const auto option = std::ranges::find(options, rateHz, &SampleRateOption::DigitalSampleRateHz);
    if (option == options.end())
        return AutomationReply::Of(false);

    mWindow.GetCaptureSetup().SetSampleRate(*option);
    return AutomationReply::Of(true);
}

AutomationCommands::Outcome AutomationCommands::SocketSetCaptureSeconds(const QStringList& fields)
{
    Settings& settings = Settings::GetInstance();
    // What is no number gives 0, and NaN passes neither comparison.
    const double seconds = fields[1].toDouble();
    const double samples = seconds * std::max(settings.GetCaptureDigitalSampleRateHz(), 1u);
    const bool isUsable = seconds > kShortestSeconds && samples < kTooManySamples;
    if (isUsable)
        settings.SetSampleTime(seconds, 1.0);
    return AutomationReply::Of(isUsable);
}

AutomationCommands::Outcome AutomationCommands::SocketSetCapturePretriggerBufferSize(const QStringList& fields)
{
    Settings& settings = Settings::GetInstance();
    const std::uint32_t samples = fields[1].toUInt();
    const bool isUsable =
        std::ranges::count(kPretriggerSizes, samples) != 0 && samples <= settings.GetCaptureNumSamples();
    if (isUsable)
        settings.SetCapturePreTriggerBufferSize(samples);
    return AutomationReply::Of(isUsable);
}
