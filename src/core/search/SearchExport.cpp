#include "core/search/SearchExport.h"

#include "core/search/SearchQuery.h"
#include "foundation/StoppableSleep.h"
#include "foundation/ThreadStart.h"
#include "foundation/Threads.h"
#include "foundation/VorskDebug.h"
#include "platform/AtomicFileWriter.h"

#include <vorsk/AnalyzerHelpers.h>

#include <chrono>
#include <utility>

namespace {

constexpr auto kHeading = "Time [s], Analyzer Name, Decoded Protocol Result\n";
constexpr std::uint64_t kMatchesPerRead = 4096;
constexpr std::chrono::milliseconds kWaitTime{20};

} // namespace

SearchExport::SearchExport(std::shared_ptr<const SearchQuery> query, std::string path, std::uint64_t triggerSample,
                           std::uint32_t sampleRateHz)
    : mQuery(std::move(query)), mPath(std::move(path)), mTriggerSample(triggerSample), mSampleRateHz(sampleRateHz)
{
    try {
        mExportThread =
            StartThread("ExportResults", [this](const std::stop_token& stop) { ExportResultsThread(stop); });
    } catch (const ThreadStartError& error) {
        mError = error.what();
        mExportProgress = 1.0;
    }
}

std::string SearchExport::Wait()
{
    if (mExportThread.joinable())
        mExportThread.join();
    return mError;
}

void SearchExport::ExportResultsThread(const std::stop_token& stop)
{
    SetThreadName("ExportResults");
    mError = WriteFile(stop);
    if (stop.stop_requested())
        VORSK_LOG("ExportResultsThread  Thread Stops");
    mExportProgress = 1.0;
}

std::string SearchExport::WriteFile(const std::stop_token& stop)
{
    AtomicFileWriter file(mPath, stop);
    SearchQuery::Status status = mQuery->GetStatus();
    for (; !status.mIsComplete && !file.HasFailed(); status = mQuery->GetStatus()) {
        if (!status.mFailure.empty())
            return status.mFailure;
        if (!SleepUntil(std::chrono::steady_clock::now() + kWaitTime, stop))
            return {};
    }

    // A cancel leaves an earlier file as it was; a pipe that has had some lines gets the last of them whole.
    const bool hasWritten = WriteMatches(file, status.mMatchCount, stop) != 0;
    const bool isStopped = stop.stop_requested();
    if (isStopped && !(hasWritten && file.WritesInPlace()))
        return {};
    if (!file.Commit())
        return file.WasCancelled() ? std::string() : file.GetErrorText();
    mIsWritten = !isStopped;
    return {};
}

std::uint64_t SearchExport::WriteMatches(AtomicFileWriter& file, std::uint64_t count, const std::stop_token& stop)
{
    std::uint64_t written = 0;
    while (written < count && !file.HasFailed() && !stop.stop_requested()) {
        mExportProgress = static_cast<double>(written) / static_cast<double>(count);
        if (written == 0)
            file.Write(kHeading);
        for (const SearchMatch& match : mQuery->GetMatches(written, kMatchesPerRead)) {
            file.Write(AnalyzerHelpers::GetTimeString(match.mFirstSample, mTriggerSample, mSampleRateHz));
            file.Write(",");
            file.Write(mQuery->GetAnalyzerName(match.mAnalyzerIndex));
            file.Write(",");
            file.Write(match.mText);
            file.Write("\n");
            ++written;
        }
    }
    return written;
}
