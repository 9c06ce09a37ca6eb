#pragma once

#include <functional>
#include <memory>
#include <string>

class Analyzer;

// Keeps what a decode that did not stop when asked may still use (Analyzer::IsLeftBehind) until the process ends: the
// capture that it reads, and the analyzer itself. Nothing kept here is ever destroyed, not even when the program
// quits, since the decode may run as long as the process does.
void KeepUntilTheProcessEnds(std::shared_ptr<const void> whatADecodeUses);

// Receives the notice for the user of a decode that has been left behind, on whichever thread gave up on it.
using LeftBehindListener = std::function<void(const std::string& notice)>;
// The process has one listener; an empty one hears nothing.
void SetLeftBehindListener(LeftBehindListener listener);

// Called wherever an analyzer's run or export may have been given up on. When its decode or an export of its results
// was left behind, the plug-in that is registered under `pluginName` is held back from then on, and the listener is
// told, once for each analyzer. `plugin` is DescribePlugin's text for the analyzer.
void NoteIfLeftBehind(const Analyzer& analyzer, const std::string& pluginName, const std::string& plugin);

// Whether a decode or export of the plug-in registered under this name has been left behind. Every analyzer that is
// made of that plug-in from then on is held back: it fails at once with HeldBackReason (AnalyzerManager), so that
// capture after capture does not leave one more decode running.
bool IsHeldBack(const std::string& pluginName);
std::string HeldBackReason(const std::string& plugin);

// What the user is told when a decode or export of the plug-in that `plugin` describes is left behind.
std::string LeftBehindNotice(const std::string& plugin);
