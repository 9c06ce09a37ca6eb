#pragma once

#include "acquisition/capture/Capture.h"
#include "foundation/VorskDebug.h"

#include <cstdint>
#include <memory>

// One above the highest index in use, so an index that was freed at the top is given again.
inline std::uint32_t NextAnalyzerIndex(const AnalyzerMap& analyzers)
{
    return analyzers.empty() ? 1 : analyzers.rbegin()->first + 1;
}

// The set must hold the index.
inline Analyzer& AnalyzerAt(const AnalyzerMap& analyzers, std::uint32_t index)
{
    const auto entry = analyzers.find(index);
    VORSK_CHECK(entry != analyzers.end(), "Analyzer index %u does not exist", index);
    return *entry->second;
}
