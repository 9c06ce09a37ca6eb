#pragma once

#include <vorsk/DisplayBase.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

class Analyzer;
class AnalyzerResults;
class ResultsTable;

// One run of an analyzer, with the thread that copies the texts of its frames into the search database as they are
// decoded. A frame has a row for each bubble channel: row = frame * GetRowsPerFrame() + the channel's ordinal.
class IndexedRun {
public:
    struct Progress {
        std::uint64_t mIndexedFrames = 0;
        // The run has ended.
        bool mIsDecoded = false;
        // All its frames are indexed as well.
        bool mIsComplete = false;
        // Why it never will be complete; empty while all is well.
        std::string mFailure;
    };

    // The analyzer must have been started, and must stay as it is until Withdraw.
    IndexedRun(const Analyzer& analyzer, std::uint32_t analyzerIndex, std::uint32_t rowsPerFrame,
               std::shared_ptr<ResultsTable> table);
    // Has the run's rows deleted.
    ~IndexedRun();

    // Ends the indexing and lets go of the analyzer. Everything else stays readable.
    void Withdraw();

    // These are for any thread.
    Progress GetIndexingProgress() const;
    const std::string& GetAnalyzerName() const { return mAnalyzerName; }
    const AnalyzerResults& GetResults() const { return *mResults; }
    std::uint32_t GetRowsPerFrame() const { return mRowsPerFrame; }

    // The first frame below `endFrame` that starts at the sample or later; `endFrame` when there is none.
    std::uint64_t FirstFrameFrom(std::uint64_t sample, std::uint64_t endFrame) const;

    // Those of the indexed rows [first, end), ascending, whose text matches. Throws as SearchDB::FindRows does.
    std::vector<std::uint64_t> FindRows(const std::string& text, DisplayBase base, std::uint64_t first,
                                        std::uint64_t end, const std::stop_token& stop) const;

private:
    void BuildSearchStruct(const Analyzer& analyzer, const std::stop_token& stop);
    void FollowRun(const Analyzer& analyzer, const std::stop_token& stop);
    void IndexFrames(std::uint64_t first, std::uint64_t end, const std::stop_token& stop);
    void Fail(const char* reason);

    const std::string mAnalyzerName;
    const std::shared_ptr<const AnalyzerResults> mResults;
    const std::uint32_t mRowsPerFrame;
    const std::uint32_t mAnalyzerIndex;
    const std::shared_ptr<ResultsTable> mTable;
    const std::uint64_t mFirstKey;

    mutable std::mutex mMutex;
    Progress mProgress;

    std::jthread mInsertThread;
};
