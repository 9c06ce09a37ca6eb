// Feeds any text to the loader of an analyzer's settings, which session files and the user's settings both hold. What
// it makes of a text must save as a text that loads to the same settings.

#include <vorsk/AnalyzerSettings.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

class EveryKind final : public AnalyzerSettings {
public:
    EveryKind()
    {
        Add<AnalyzerSettingInterfaceChannel>({"clock", "Clock", ""}, ChannelNeed::Required);
        Add<AnalyzerSettingInterfaceChannel>({"spare", "Spare", ""}, ChannelNeed::Optional);
        Add<AnalyzerSettingInterfaceNumberList>({"edges", "Edges", ""},
                                                NumberChoices{{1, "Rising", ""}, {0.5, "Falling", ""}}, 1);
        Add<AnalyzerSettingInterfaceInteger>({"first", "First", ""}, -1, 255, 1);
        Add<AnalyzerSettingInterfaceText>({"label", "Label", ""}, "edge");
        Add<AnalyzerSettingInterfaceBool>({"markers", "Markers", ""}, "Mark", true);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    EveryKind settings;
    settings.LoadText(text.c_str());
    const std::string saved = settings.SaveText();

    EveryKind again;
    again.LoadText(saved.c_str());
    if (saved != again.SaveText())
        std::abort();
    return 0;
}
