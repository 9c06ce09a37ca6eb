#pragma once

#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace Platform {

// Carries on after short and interrupted writes. Returns 0 or the error number. Signal-safe.
inline int WriteAll(int file, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = write(file, bytes.data(), bytes.size());
        if (written >= 0)
            bytes.remove_prefix(static_cast<std::size_t>(written));
        else if (errno != EINTR)
            return errno;
    }
    return 0;
}

} // namespace Platform
