#pragma once

#include <cstdint>
#include <string>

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
