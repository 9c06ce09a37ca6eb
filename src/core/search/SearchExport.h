#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>

class AtomicFileWriter;
class SearchQuery;

// Writes every match of a search to a file of comma-separated lines, on a thread of its own. It waits for the search to
// be complete. After a failure, whatever was at the path is untouched.
class SearchExport {
public:
    // Times are written as seconds from the trigger; both numbers are in the capture's time base.
    SearchExport(std::shared_ptr<const SearchQuery> query, std::string path, std::uint64_t triggerSample,
                 std::uint32_t sampleRateHz);

    // Exactly 1 once the export has ended, however it ended.
    double GetExportProgress() const { return mExportProgress; }

    // Returns at once. The file keeps the lines written so far, if there are any.
    void Cancel() { mExportThread.request_stop(); }

    // Returns when the export has ended, with what to tell the user if it failed and with nothing otherwise.
    std::string Wait();
    // After Wait: every match is in the file, and the file in its place. A cancel that came too late leaves this true.
    bool IsWritten() const { return mIsWritten; }

private:
    void ExportResultsThread(const std::stop_token& stop);
    // Returns the reason of a failure.
    std::string WriteFile(const std::stop_token& stop);
    // Returns how many were written.
    std::uint64_t WriteMatches(AtomicFileWriter& file, std::uint64_t count, const std::stop_token& stop);

    const std::shared_ptr<const SearchQuery> mQuery;
    const std::string mPath;
    const std::uint64_t mTriggerSample;
    const std::uint32_t mSampleRateHz;

    std::string mError;
    bool mIsWritten = false;
    std::atomic<double> mExportProgress = 0;
    std::jthread mExportThread;
};
