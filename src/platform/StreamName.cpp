#include "platform/StreamName.h"

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>

#include <filesystem>
#include <system_error>

namespace {

constexpr int kMaxLinks = 40;

bool IsInProcFileSystem(const std::filesystem::path& folder)
{
    struct statfs system {};
    return statfs(folder.c_str(), &system) == 0 && system.f_type == PROC_SUPER_MAGIC;
}

} // namespace

namespace Platform {

// Each link is read in turn, since a link in /proc leads to an open file, whose path may be another's or none at all.
bool NamesExistingStream(const std::string& path)
{
    std::filesystem::path next = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        if (!next.has_filename())
            return false;
        const std::filesystem::path folder = next.has_parent_path() ? next.parent_path() : ".";
        struct stat entry {};
        if (lstat(next.c_str(), &entry) != 0)
            return false;
        // Whatever /proc names but a folder is an open file or a file of the system's, and none can be made there.
        if (IsInProcFileSystem(folder)) {
            struct stat target {};
            return stat(next.c_str(), &target) != 0 || !S_ISDIR(target.st_mode);
        }
        if (!S_ISLNK(entry.st_mode))
            return !S_ISREG(entry.st_mode) && !S_ISDIR(entry.st_mode);

        std::error_code error;
        const std::filesystem::path link = std::filesystem::read_symlink(next, error);
        if (error)
            return false;
        next = link.is_absolute() ? link : folder / link;
    }
    return false;
}

} // namespace Platform
