#include "core/analyzers/PluginCalls.h"

#include "sdk/PluginGuard.h"

#include <vorsk/Analyzer.h>
#include <vorsk/AnalyzerSettings.h>

#include <utility>

namespace {

template <class Call>
std::string Guard(const Analyzer& analyzer, Call&& call)
{
    return GuardPluginCall([&] { return DescribePlugin(analyzer); }, std::forward<Call>(call));
}

} // namespace

std::uint32_t MinimumSampleRateOf(const Analyzer& analyzer)
{
    std::uint32_t rate = 0;
    Guard(analyzer, [&] { rate = analyzer.MinimumSampleRate(); });
    return rate;
}

bool WantsRerun(Analyzer& analyzer)
{
    bool wants = false;
    Guard(analyzer, [&] { wants = analyzer.WantsRerun(); });
    return wants;
}

bool ApplySettings(Analyzer& analyzer, std::string& error)
{
    AnalyzerSettings& settings = *analyzer.GetAnalyzerSettings();
    bool isApplied = false;
    const std::string failure = Guard(analyzer, [&] { isApplied = settings.ApplyInterfaces(); });
    if (!failure.empty()) {
        error = failure;
        return false;
    }
    if (!isApplied)
        error = settings.GetSaveErrorMessage();
    return isApplied;
}

std::string SaveSettingsText(Analyzer& analyzer)
{
    std::string text;
    Guard(analyzer, [&] {
        const char* saved = analyzer.GetAnalyzerSettings()->SaveText();
        text = saved ? saved : "";
    });
    return text;
}

void LoadSettingsText(Analyzer& analyzer, const std::string& text)
{
    Guard(analyzer, [&] { analyzer.GetAnalyzerSettings()->LoadText(text.c_str()); });
}

std::optional<std::vector<AnalyzerInterfaceTypeId>> RowKindsOf(Analyzer& analyzer)
{
    const AnalyzerSettings& settings = *analyzer.GetAnalyzerSettings();
    std::vector<AnalyzerInterfaceTypeId> kinds;
    bool isComplete = false;
    std::string failure = Guard(analyzer, [&] {
        for (std::uint32_t position = 0; position < settings.GetSettingsInterfacesCount(); ++position)
            kinds.push_back(settings.GetSettingsInterface(position)->GetType());
        isComplete = true;
    });
    if (isComplete)
        return kinds;
    analyzer.FailForGood(DescribePlugin(analyzer) + " cannot tell the kind of a row of its settings: " +
                         (failure.empty() ? "it was stopped." : std::move(failure)));
    return std::nullopt;
}
