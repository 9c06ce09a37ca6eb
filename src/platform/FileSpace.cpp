#include "platform/FileSpace.h"

#include <fcntl.h>
#include <unistd.h>

#include <limits>

namespace Platform {

bool SetAsideFileSpace(int file, std::uint64_t size)
{
    if (size == 0 || size > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()))
        return false;
    return fallocate(file, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0;
}

void ReleaseFileSpaceBeyond(int file, std::uint64_t size)
{
    // Cutting a file to its own length frees the blocks after its end. A failure leaves them to the file's deletion.
    [[maybe_unused]] const int result = ftruncate(file, static_cast<off_t>(size));
}

} // namespace Platform
