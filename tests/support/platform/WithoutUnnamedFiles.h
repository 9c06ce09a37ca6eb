#pragma once

#include <filesystem>

// True when files opened with O_TMPFILE can be made in the folder.
bool HasUnnamedFiles(const std::filesystem::path& folder);

// From now on, every open of this process that asks for an unnamed file fails as on a file system that has none. There
// is no way back, so call it in a child process. False when the system does not let a process filter its own calls.
bool RefuseUnnamedFiles();
