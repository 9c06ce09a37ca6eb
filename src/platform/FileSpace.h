#pragma once

#include <cstdint>

namespace Platform {

// Asks the file system to set aside the blocks of a file that is about to be written to `size` bytes, without
// changing its length. A file system that lays the blocks out at once spares every later write that work. False where
// the file or its file system cannot do it; the writes then work as before.
bool SetAsideFileSpace(int file, std::uint64_t size);

// Gives back what was set aside beyond the bytes written, which a cut-short file would otherwise hold on to.
void ReleaseFileSpaceBeyond(int file, std::uint64_t size);

} // namespace Platform
