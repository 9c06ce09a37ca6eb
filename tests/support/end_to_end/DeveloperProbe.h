#pragma once

#include <filesystem>
#include <string>

// The probe plug-in that fails in `call`, linked as "Probe<call>.dll" into a folder that the settings name as the
// developer's analyzer folder, where the program finds it. Gives the link, which the program names in its messages.
std::filesystem::path KeepProbeInDeveloperFolder(const std::string& call);
