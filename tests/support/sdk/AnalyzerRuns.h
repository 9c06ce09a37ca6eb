#pragma once

#include "support/storage/StoreFixture.h"

#include <vorsk/Analyzer.h>
#include <vorsk/AnalyzerResults.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Running an analyzer over a test store, and reading its results as plain values. A wait that does not come to an end
// throws, which fails the test.

using Texts = std::vector<std::string>;
using Markers = std::vector<std::pair<std::uint64_t, MarkerType>>;

// Stop the analyzer before the store goes.
AnalyzerResults& StartRun(Analyzer& analyzer, const TestStore& store, std::uint64_t firstSample = 0);
void FinishRun(Analyzer& analyzer);
AnalyzerResults& RunToEnd(Analyzer& analyzer, const TestStore& store, std::uint64_t firstSample = 0);

// The search text of every frame.
Texts SearchTexts(const AnalyzerResults& results, std::uint32_t channelOrdinal = 0,
                  DisplayBase base = DisplayBase::Hexadecimal);
Texts BubbleOf(const AnalyzerResults& results, std::uint64_t frame, std::uint32_t channelIndex,
               DisplayBase base = DisplayBase::Hexadecimal);
Markers MarkersOf(const AnalyzerResults& results, std::uint32_t channelIndex);

AnalyzerExportState FinishExport(const AnalyzerResults& results);

// The file that the first export option writes.
std::string ExportedText(AnalyzerResults& results, DisplayBase base = DisplayBase::Hexadecimal);
