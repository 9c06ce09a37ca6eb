#pragma once

#include <chrono>
#include <cstddef>
#include <string_view>

namespace Platform {

enum class ConsoleStream { Output, Error };

// Writes unbuffered for as long as the stream takes more within `patience`, and returns how many bytes are dealt with.
// A closed or broken stream swallows everything. While the stream is held (below), it waits as it would for a slow
// reader. Signal-safe.
std::size_t WriteToConsole(ConsoleStream stream, std::string_view text, std::chrono::milliseconds patience);

// Keeps WriteToConsole off the stream while it lives, so that what its owner writes there itself, such as a file saved
// to /dev/stdout, comes out whole. It waits for a write that has begun.
class ConsoleHold {
public:
    explicit ConsoleHold(ConsoleStream stream);
    ~ConsoleHold();
    ConsoleHold(const ConsoleHold&) = delete;
    ConsoleHold& operator=(const ConsoleHold&) = delete;

private:
    ConsoleStream mStream;
};

// From now on writing to a pipe without a reader, or beyond the limit on file sizes, fails like any other write
// instead of ending the process. Signal-safe.
void IgnoreWriteSignals();

} // namespace Platform
