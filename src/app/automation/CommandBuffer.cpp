#include "app/automation/CommandBuffer.h"

#include <utility>

std::vector<std::string> CommandBuffer::Append(std::string_view bytes)
{
    std::vector<std::string> commands;
    for (;;) {
        const std::size_t end = bytes.find('\0');
        const std::string_view part = bytes.substr(0, end);
        mIsTooLong = mIsTooLong || mUnfinished.size() + part.size() > kLongestCommand;
        if (mIsTooLong)
            mUnfinished.clear();
        else
            mUnfinished += part;
        if (end == std::string_view::npos)
            return commands;

        commands.push_back(std::exchange(mUnfinished, {}));
        mIsTooLong = false;
        bytes.remove_prefix(end + 1);
    }
}
