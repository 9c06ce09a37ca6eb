#include "support/platform/FullFileSystem.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <string>

FullFileSystem::FullFileSystem(const std::filesystem::path& folder) : mFolder(folder)
{
    std::filesystem::create_directories(mFolder);
    // Private, so that the mount does not spread to the namespace that the thread leaves.
    mIsMounted = unshare(CLONE_NEWNS) == 0 && mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                 mount("tmpfs", mFolder.c_str(), "tmpfs", 0, "size=1m") == 0;
}

FullFileSystem::~FullFileSystem()
{
    if (mIsMounted)
        umount2(mFolder.c_str(), MNT_DETACH);
}

void FullFileSystem::Fill() const
{
    const std::string path = mFolder / "filler";
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const std::string block(4096, 'f');
    // Down to single bytes, so that not even a small file fits afterwards.
    for (std::size_t size = block.size(); file >= 0 && size > 0; size /= 2) {
        while (write(file, block.data(), size) == static_cast<ssize_t>(size)) {
        }
    }
    if (file >= 0)
        close(file);
}
