#include "support/end_to_end/DeveloperProbe.h"

#include "foundation/settings/Settings.h"
#include "support/analyzers/Plugins.h"
#include "support/platform/ScratchFolder.h"

std::filesystem::path KeepProbeInDeveloperFolder(const std::string& call)
{
    const std::filesystem::path folder = ScratchFolder() / "developer";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / ("Probe" + call + ".dll");
    std::filesystem::create_symlink(ProbePlugin(call), file);
    Settings::GetInstance().SetDeveloperAnalyzerFolder(folder.string());
    return file;
}
