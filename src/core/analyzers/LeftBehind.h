#pragma once

#include <memory>
#include <string>

// Keeps what a decode that did not stop when asked may still use (Analyzer::IsLeftBehind) until the process ends: the
// capture that it reads, and the analyzer itself. Nothing kept here is ever destroyed, not even when the program
// quits, since the decode may run as long as the process does.
void KeepUntilTheProcessEnds(std::shared_ptr<const void> whatADecodeUses);

// Remembers that an analyzer of the plug-in registered under this name did not stop when asked, and the notice that
// said so. Every analyzer of that plug-in made from then on fails at once with the same notice (AnalyzerManager), so
// that capture after capture does not leave one more decode running.
void RememberLeftBehind(const std::string& pluginName, const std::string& notice);
// The notice, or empty while none of the plug-in's decodes has been left behind.
std::string LeftBehindNoticeOf(const std::string& pluginName);
