#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Commands that have been read and not yet run, kept as the bytes that they came in, each ended by its NUL. So many
// short commands take no more memory than their bytes.
class CommandBatch {
public:
    bool IsEmpty() const { return mStart == mBytes.size(); }
    std::size_t Size() const { return mBytes.size() - mStart; }
    // The first command, without its NUL. The batch must not be empty.
    std::string TakeFirst();
    // These come before the batch's own.
    void Prepend(CommandBatch earlier);

private:
    friend class CommandBuffer;

    std::string mBytes;
    std::size_t mStart = 0;
};

// Cuts the bytes of one connection into commands, each of which ends with a NUL.
class CommandBuffer {
public:
    static constexpr std::size_t kLongestCommand = 64 * 1024;

    // Returns the commands that these bytes complete. One that is too long comes out empty, so that it is answered
    // like any other that makes no sense and nothing in it is ever run.
    CommandBatch Append(std::string_view bytes);
    // The bytes of a command that has not ended yet.
    std::size_t UnfinishedSize() const { return mUnfinished.size(); }
    // The memory that they take.
    std::size_t HeldSize() const { return mUnfinished.empty() ? 0 : mUnfinished.capacity(); }

private:
    void ForgetUnfinished();

    std::string mUnfinished;
    bool mIsTooLong = false;
};
