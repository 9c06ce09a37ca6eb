#pragma once

#include <chrono>
#include <cstddef>
#include <string_view>

namespace Platform {

enum class ConsoleStream { Output, Error };

// Writes unbuffered for as long as the stream takes more within `patience`, and returns how many bytes are dealt with.
// A closed or broken stream swallows everything. Signal-safe.
std::size_t WriteToConsole(ConsoleStream stream, std::string_view text, std::chrono::milliseconds patience);

// From now on writing to a pipe without a reader, or beyond the limit on file sizes, fails like any other write
// instead of ending the process. Signal-safe.
void IgnoreWriteSignals();

} // namespace Platform
