#include "support/sdk/AnalyzerRuns.h"

#include "support/platform/Eventually.h"
#include "support/platform/ScratchFolder.h"

#include <stdexcept>

AnalyzerResults& StartRun(Analyzer& analyzer, const TestStore& store, std::uint64_t firstSample)
{
    analyzer.Init(store.mDeviceCollection.get(), store.mConditionManager.get(), store.mProgressManager.get());
    analyzer.StartProcessing(firstSample);
    AnalyzerResults* results = nullptr;
    if (!analyzer.GetAnalyzerResults(&results))
        throw std::runtime_error("a started analyzer has no results");
    return *results;
}

void FinishRun(Analyzer& analyzer)
{
    const bool hasEnded = Eventually([&] { return analyzer.GetAnalyzerProgress() == 1.0; });
    analyzer.StopWorkerThread();
    if (!hasEnded)
        throw std::runtime_error("the run did not end");
}

AnalyzerResults& RunToEnd(Analyzer& analyzer, const TestStore& store, std::uint64_t firstSample)
{
    AnalyzerResults& results = StartRun(analyzer, store, firstSample);
    FinishRun(analyzer);
    return results;
}

Texts SearchTexts(const AnalyzerResults& results, std::uint32_t channelOrdinal, DisplayBase base)
{
    Texts texts;
    for (std::uint64_t frame = 0; frame < results.GetNumFrames(); ++frame)
        texts.push_back(results.BuildSearchData(frame, base, channelOrdinal));
    return texts;
}

Texts BubbleOf(const AnalyzerResults& results, std::uint64_t frame, std::uint32_t channelIndex, DisplayBase base)
{
    results.MakeBubbleText(frame, Channel(0, channelIndex), base);
    return results.GetResultStrings();
}

Markers MarkersOf(const AnalyzerResults& results, std::uint32_t channelIndex)
{
    const Channel channel(0, channelIndex);
    Markers markers(results.GetNumMarkers(channel));
    for (std::size_t index = 0; index < markers.size(); ++index)
        results.GetMarker(channel, index, markers[index].second, markers[index].first);
    return markers;
}

AnalyzerExportState FinishExport(const AnalyzerResults& results)
{
    if (!Eventually([&] { return results.GetProgress() == 1.0; }))
        throw std::runtime_error("the export did not end");
    return results.GetExportState();
}

std::string ExportedText(AnalyzerResults& results, DisplayBase base)
{
    const std::string path = ScratchFolder() / "exported.csv";
    results.StartExportThread(path, base, 0);
    if (FinishExport(results) != AnalyzerExportState::Succeeded)
        throw std::runtime_error("the export failed: " + results.GetExportError());
    return ReadWholeFile(path);
}
