#pragma once

#include "foundation/settings/Settings.h"
#include "support/app/WindowTest.h"

#include <QLabel>

#include <filesystem>
#include <string>
#include <vector>

// The main window with one of the probe plug-ins (support/probe_plugin) as the developer's analyzer folder, and with
// these analyzers saved, so that every capture has them.
class ProbeWindowTest : public WindowTest {
protected:
    ProbeWindowTest(const std::string& fault, const std::vector<SavedAnalyzer>& saved);

    // The status of an analyzer's entry in the side bar: "[ Failed ]", "[ Not run ]", a share, or empty.
    const QLabel& StatusOf(int entry) const;

    const std::filesystem::path mFolder;
    const std::filesystem::path mFile;
};
