#pragma once

#include <memory>

// Keeps what a decode that did not stop when asked may still use (Analyzer::IsLeftBehind) until the process ends: the
// capture that it reads, and the analyzer itself. Nothing kept here is ever destroyed, not even when the program
// quits, since the decode may run as long as the process does.
void KeepUntilTheProcessEnds(std::shared_ptr<const void> whatADecodeUses);
