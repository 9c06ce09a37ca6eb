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

// True when the folder has the sticky bit and anybody may write it (as /tmp), and `entry`, a link or a file in it, is
// neither this thread's user's nor the folder owner's. Another user may have put it there as a trap: a link to a file
// of the user's own elsewhere, or a pipe or file that that user reads. The system's own protection, where it is on,
// refuses to follow such a link or to open such a file for a new one, whoever asks, and so does the writer, which
// follows links itself.
bool IsPlantedInOpenFolder(int folder, const struct stat& entry);

} // namespace Platform
