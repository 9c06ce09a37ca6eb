#pragma once

#include <cstdint>
#include <string>

// One line of a search's result: the text of a frame on one of its analyzer's bubble channels.
struct SearchMatch {
    std::uint32_t mAnalyzerIndex = 0;
    std::uint64_t mFrameIndex = 0;
    // In the capture's time base.
    std::uint64_t mFirstSample = 0;
    std::uint64_t mLastSample = 0;
    std::string mText;
};
