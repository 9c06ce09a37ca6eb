#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <fstream>
#include <functional>
#include <iosfwd>
#include <stop_token>
#include <string>

// For binary reading. What is not a regular file stays closed: a pipe or a device could keep a reader for ever.
std::ifstream OpenRegularFile(const std::string& path);

// What a long write shares with whoever follows it: a stop, and where to count the bytes that it has given the file.
struct FileWriteControl {
    std::stop_token mStop = {};
    std::atomic<std::uint64_t>* mWrittenBytes = nullptr;
};

// The write stopped when asked. An earlier file of that name is as it was; a stream has what went before the stop.
class FileWriteCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "The write was cancelled"; }
};

// Puts what `write` streams under the path, whole or not at all. Throws SessionFileError with the system's reason, or
// FileWriteCancelled once a stop is requested, which a stream that takes nothing heeds as well.
void ReplaceFile(const std::string& path, const std::function<void(std::ostream&)>& write,
                 const FileWriteControl& control = {});
