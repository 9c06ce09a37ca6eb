#pragma once

#include "platform/SharedLibrary.h"

#include <filesystem>
#include <thread>
#include <vector>

// Loads the plug-ins of a folder on a thread of its own, so that the system has read and linked them by the time the
// analyzer manager asks for them, which then costs next to nothing. What it loaded goes with it, bar what the manager
// keeps. Nothing is made of them here: their names, and any warning, are still the manager's, on the GUI thread. One at
// a time; made, waited for and destroyed on the GUI thread.
class PluginPreload {
public:
    explicit PluginPreload(std::filesystem::path folder);
    ~PluginPreload();
    PluginPreload(const PluginPreload&) = delete;
    PluginPreload& operator=(const PluginPreload&) = delete;

    // Returns once the preload under way, if any, has loaded its last file. The manager scans only then: the preload
    // logs each file just before it loads it, so a plug-in that crashes as it is loaded is the last file named.
    static void WaitForTheOneUnderWay();

private:
    std::vector<SharedLibrary> mLibraries;
    // Last, so that it is joined before the libraries go.
    std::jthread mThread;
};
