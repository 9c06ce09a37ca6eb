#pragma once

#include <string>

namespace Platform {

// True when the path names something that exists and is written as it stands, never replaced by a new file: a pipe, a
// socket, a device, or an open file named through the system's table of them (/dev/stdout, /dev/fd/N, /proc/.../fd/N).
// Such a name is the whole name: an ending added to it would name a new file beside the stream, which gets nothing.
// Links are followed. A regular file, a folder and a name that leads nowhere are not streams.
bool NamesExistingStream(const std::string& path);

} // namespace Platform
