#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One way in which an analyzer offers to write its results to a file.
struct AnalyzerExportOption {
    std::uint32_t mId = 0;
    std::string mName;
    // The description of each file type, and its extension without the dot.
    std::vector<std::pair<std::string, std::string>> mFileTypes;
};
