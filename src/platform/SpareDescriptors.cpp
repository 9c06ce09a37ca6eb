#include "platform/SpareDescriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <vector>

bool Platform::HasSpareDescriptors(int like, std::size_t count)
{
    std::vector<int> taken;
    taken.reserve(count);
    while (taken.size() < count) {
        const int duplicate = fcntl(like, F_DUPFD_CLOEXEC, 0);
        if (duplicate < 0)
            break;
        taken.push_back(duplicate);
    }
    const bool hasThem = taken.size() == count;
    for (const int duplicate : taken)
        close(duplicate);
    return hasThem;
}
