#pragma once

#include <vorsk/AnalyzerSettingInterface.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Analyzer;

// The program's calls of the operations that a plug-in may override, each through GuardPluginCall: a plug-in that
// throws fails only that call, is named in the log, and the call gives the answer noted.

// 0: no rate is asked for.
std::uint32_t MinimumSampleRateOf(const Analyzer& analyzer);
// False.
bool WantsRerun(Analyzer& analyzer);
// False, with the failure as the reason; otherwise the settings' own answer and reason.
bool ApplySettings(Analyzer& analyzer, std::string& error);
// Empty, which loads as the defaults.
std::string SaveSettingsText(Analyzer& analyzer);
// The rows loaded before the failure keep their new values.
void LoadSettingsText(Analyzer& analyzer, const std::string& text);
// The kind of each row of the analyzer's form, in order. Nothing when a row cannot tell: the analyzer then fails for
// good, naming its file and the reason. A row is read only through the SDK's class of its kind, found by dynamic_cast,
// since a row of the plug-in's own may give any kind.
std::optional<std::vector<AnalyzerInterfaceTypeId>> RowKindsOf(Analyzer& analyzer);
