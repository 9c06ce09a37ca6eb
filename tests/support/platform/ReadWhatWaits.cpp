#include "support/platform/ReadWhatWaits.h"

#include <unistd.h>

std::string ReadWhatWaits(int reader)
{
    std::string taken;
    char block[65536];
    for (ssize_t size; (size = read(reader, block, sizeof block)) > 0;)
        taken.append(block, static_cast<std::size_t>(size));
    return taken;
}
