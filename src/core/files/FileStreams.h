#pragma once

#include <fstream>
#include <functional>
#include <iosfwd>
#include <string>

// For binary reading. What is not a regular file stays closed: a pipe or a device could keep a reader for ever.
std::ifstream OpenRegularFile(const std::string& path);

// Puts what `write` streams under the path, whole or not at all. Throws SessionFileError with the system's reason.
void ReplaceFile(const std::string& path, const std::function<void(std::ostream&)>& write);
