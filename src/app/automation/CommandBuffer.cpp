#include "app/automation/CommandBuffer.h"

#include <utility>

std::string CommandBatch::TakeFirst()
{
    const std::size_t end = mBytes.find('\0', mStart);
    std::string command = mBytes.substr(mStart, end - mStart);
    mStart = end + 1;
    if (IsEmpty())
        *this = {};
    return command;
}

void CommandBatch::Prepend(CommandBatch earlier)
{
    if (IsEmpty())
        *this = std::move(earlier);
    else if (!earlier.IsEmpty()) {
        earlier.mBytes.append(mBytes, mStart);
        *this = std::move(earlier);
    }
}

CommandBatch CommandBuffer::Append(std::string_view bytes)
{
    CommandBatch commands;
    commands.mBytes.reserve(mUnfinished.size() + bytes.size());
    for (;;) {
        const std::size_t end = bytes.find('\0');
        const std::string_view part = bytes.substr(0, end);
        mIsTooLong = mIsTooLong || mUnfinished.size() + part.size() > kLongestCommand;
        if (end == std::string_view::npos) {
            if (mIsTooLong)
                ForgetUnfinished();
            else
                mUnfinished += part;
            return commands;
        }

        if (!mIsTooLong)
            commands.mBytes.append(mUnfinished).append(part);
        commands.mBytes += '\0';
        ForgetUnfinished();
        mIsTooLong = false;
        bytes.remove_prefix(end + 1);
    }
}

// A long command's memory goes with it, so that a client that has sent one holds nothing once it has run or been
// dropped.
void CommandBuffer::ForgetUnfinished()
{
    constexpr std::size_t kKeptCapacity = 1024;
    if (mUnfinished.capacity() > kKeptCapacity)
        std::string().swap(mUnfinished);
    else
        mUnfinished.clear();
}
