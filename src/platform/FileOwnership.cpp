#include "platform/FileOwnership.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

bool MayOverrideOwnership()
{
    __user_cap_header_struct thisThread{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct sets[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &thisThread, sets) != 0)
        return true;
    return (sets[CAP_TO_INDEX(CAP_FOWNER)].effective & CAP_TO_MASK(CAP_FOWNER)) != 0;
}

} // namespace

namespace Platform {

bool KeepOwnerAndGroup(int file, const struct stat& earlier)
{
    if (fchown(file, earlier.st_uid, earlier.st_gid) != 0)
        fchown(file, static_cast<uid_t>(-1), earlier.st_gid);
    struct stat made {};
    return fstat(file, &made) == 0 && made.st_gid == earlier.st_gid;
}

bool IsStickyOverAnothersFile(int folder, const struct stat& earlier)
{
    struct stat held {};
    return fstat(folder, &held) == 0 && (held.st_mode & S_ISVTX) != 0 && earlier.st_uid != geteuid();
}

bool StickyFolderRefusesReplace(int folder, const struct stat& earlier)
{
    struct stat held {};
    return IsStickyOverAnothersFile(folder, earlier) && fstat(folder, &held) == 0 && held.st_uid != geteuid() &&
           !MayOverrideOwnership();
}

bool IsPlantedInOpenFolder(int folder, const struct stat& entry)
{
    struct stat held {};
    constexpr mode_t kOpenToAll = S_ISVTX | S_IWOTH;
    return fstat(folder, &held) == 0 && (held.st_mode & kOpenToAll) == kOpenToAll && entry.st_uid != geteuid() &&
           entry.st_uid != held.st_uid;
}

} // namespace Platform
