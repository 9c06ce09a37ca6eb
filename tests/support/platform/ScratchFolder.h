#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// A folder of the running test's own inside the private home. A death test's child gets the same one.
std::filesystem::path ScratchFolder();

// Empty when there is no such file.
std::string ReadWholeFile(const std::filesystem::path& path);
void WriteWholeFile(const std::filesystem::path& path, std::string_view content);

// Sorted.
std::vector<std::string> FileNamesIn(const std::filesystem::path& folder);
