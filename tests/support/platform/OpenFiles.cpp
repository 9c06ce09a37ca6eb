#include "support/platform/OpenFiles.h"

#include <sys/stat.h>

#include <string>
#include <system_error>

namespace fs = std::filesystem;

std::uintmax_t BytesOpenIn(const fs::path& folder, int pid)
{
    const std::string within = fs::absolute(folder).lexically_normal().string() + "/";
    const fs::path table = "/proc/" + (pid == 0 ? std::string("self") : std::to_string(pid)) + "/fd";
    std::uintmax_t bytes = 0;
    std::error_code error;
    for (const fs::directory_entry& open : fs::directory_iterator(table, error)) {
        const fs::path target = fs::read_symlink(open.path(), error);
        struct stat file {};
        if (!error && target.string().starts_with(within) && stat(open.path().c_str(), &file) == 0 &&
            S_ISREG(file.st_mode))
            bytes += static_cast<std::uintmax_t>(file.st_size);
    }
    return bytes;
}
