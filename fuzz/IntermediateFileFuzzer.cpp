// Feeds any bytes to the reader of the set-up files that an earlier program left, and makes of what it accepts the
// session without samples that such a tab has.

#include "app/files/IntermediateFile.h"
#include "core/session/ServerSession.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream stream(std::string(reinterpret_cast<const char*>(data), size));
    if (const std::optional<IntermediateFile> file = IntermediateFile::Read(stream))
        std::make_shared<ServerSession>(file->mCapture, file->mClient.mTriggerSetup);
    return 0;
}
