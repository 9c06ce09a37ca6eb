#pragma once

#include <cstdint>
#include <filesystem>

// The bytes that the regular files which process `pid` has open in `folder` hold, named or not, such as the file of a
// write that has not been put in its place yet. 0 is this process.
std::uintmax_t BytesOpenIn(const std::filesystem::path& folder, int pid = 0);
