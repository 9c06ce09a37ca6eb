#include "platform/SystemInfo.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace Platform {
namespace {

std::string GetHomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    const passwd* user = getpwuid(getuid());
    return user ? user->pw_dir : "";
}

std::string GetDistributionName()
{
    constexpr std::string_view kKey = "PRETTY_NAME=";
    std::ifstream release("/etc/os-release");
    for (std::string line; std::getline(release, line);) {
        if (line.starts_with(kKey)) {
            std::erase(line, '"');
            return line.substr(kKey.size());
        }
    }
    return "";
}

} // namespace

std::string GetExecutableFile()
{
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error);
}

std::string GetApplicationDataFolder()
{
    // By the XDG rules a relative path counts as none.
    const char* folder = std::getenv("XDG_DATA_HOME");
    return folder && *folder == '/' ? folder : GetHomeFolder() + "/.local/share";
}

std::vector<std::string> GetProgramFolders()
{
    return {"/opt", "/usr/local"};
}

std::string GetSystemDescription()
{
    utsname kernel{};
    uname(&kernel);
    const std::string distribution = GetDistributionName();
    return distribution + (distribution.empty() ? "" : ", ") + kernel.sysname + " " + kernel.release + " " +
           kernel.machine;
}

bool SupportsGlass()
{
    return false;
}

} // namespace Platform
