#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Cuts the bytes of one connection into commands, each of which ends with a NUL.
class CommandBuffer {
public:
    static constexpr std::size_t kLongestCommand = 64 * 1024;

    // Returns the commands that these bytes complete. One that is too long comes out empty, so that it is answered
    // like any other that makes no sense and nothing in it is ever run.
    std::vector<std::string> Append(std::string_view bytes);

private:
    std::string mUnfinished;
    bool mIsTooLong = false;
};
