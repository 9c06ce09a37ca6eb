#pragma once

#include <sys/stat.h>

namespace Platform {

// Gives a new file the owner and group of the earlier one as far as the system lets this thread: root any owner, a
// user only a group that the user is in, and some file systems neither. True when the new file has the earlier group.
bool KeepOwnerAndGroup(int file, const struct stat& earlier);

// True when the folder has the sticky bit (as /tmp has) and `earlier`, a file in it, is another user's: the system
// then lets only the file's owner, the folder's owner or a holder of the right to override ownership replace it.
bool IsStickyOverAnothersFile(int folder, const struct stat& earlier);

// True when the sticky folder refuses this thread, which may have given up privileges that the process has, to replace
// `earlier`. Where the thread's rights cannot be told, the system decides.
bool StickyFolderRefusesReplace(int folder, const struct stat& earlier);

} // namespace Platform
