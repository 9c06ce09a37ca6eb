#pragma once

#include <vorsk/Analyzer.h>

#include <memory>
#include <string>

// The folder of the test plug-in "Edge Counter", which the program does not scan unless it is made the developer
// analyzer folder. tests/test_plugin/EdgeCounter.cpp says what its form holds and what it refuses.
std::string TestPluginFolder();

// A library that crashes while it is loaded, in a folder that nothing scans.
std::string PluginThatCrashesWhileLoaded();

// The plug-in that fails in `call` (support/probe_plugin/Probe.cpp), in a folder that nothing scans.
std::string ProbePlugin(const std::string& call);

// Whether the "DecodeSpins" or "ExportSpins" probe, loaded by the program from `file`, is spinning now. A run that is
// asked to stop before its decode has begun ends at once, so a test of a decode that never returns waits for this
// first.
bool IsProbeSpinning(const std::string& file);

// An analyzer from the built library of that name ("AsyncSerial", "Spi", "I2c" or "EdgeCounter"), with these saved
// settings. Channel 3 of a test store is written "3@1".
std::shared_ptr<Analyzer> LoadAnalyzer(const std::string& library, const std::string& settingsText = "");
