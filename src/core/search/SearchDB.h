#pragma once

#include "core/search/SharedConnection.h"

#include <vorsk/DisplayBase.h>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

// The scratch database that holds the texts of all decoded frames for the protocol search, in one table per session.
// The GUI thread never waits for it, so nothing that the database does can stall the window.
class SearchDB {
public:
    struct Row {
        std::uint64_t mKey = 0;
        std::uint64_t mStartSample = 0;
        std::uint64_t mFrameIndex = 0;
        std::uint32_t mAnalyzerIndex = 0;
        std::array<std::string, kDisplayBaseCount> mTexts = {};
    };

    struct KeyRange {
        std::uint64_t mFirst = 0;
        std::uint64_t mEnd = 0; // exclusive
    };

    // The database of this process. It is opened on first use, which is fatal if it fails, and is closed and emptied
    // when its last holder lets go.
    static std::shared_ptr<SearchDB> Instance();

    explicit SearchDB(std::string path);

    // ---- For worker threads. These throw RecoverableException when the database fails, and ThreadMustExitException
    // on a stop.

    // Harmless when the table exists.
    void CreateResultsTable(std::uint32_t sessionId, const std::stop_token& stop);
    // In one transaction.
    void InsertData(std::uint32_t sessionId, const std::vector<Row>& rows, const std::stop_token& stop);
    // The keys, ascending, of the rows whose text in that base contains `text` as SearchRequest describes.
    std::vector<std::uint64_t> FindRows(std::uint32_t sessionId, KeyRange keys, const std::string& text,
                                        DisplayBase base, const std::stop_token& stop);

    SharedConnection& GetConnection() { return mConnection; }

    // ---- These return at once and leave the work, which may take seconds, to a thread of the database.

    void DeleteResultsDataForAnalyzer(std::uint32_t sessionId, KeyRange keys);
    void DropResultsTable(std::uint32_t sessionId);

private:
    struct Deletion {
        std::uint32_t mSessionId = 0;
        // Without these, the whole table.
        std::optional<KeyRange> mKeys = {};
    };

    // These two under the lock.
    void WakeDeletions();
    void StartDeletions();
    void RunDeletions(const std::stop_token& stop);
    // Waits for a deletion, and takes as much of it as one turn at the connection should last.
    Deletion TakeDeletion(const std::stop_token& stop);

    SharedConnection mConnection;

    std::mutex mMutex;
    std::condition_variable_any mDeletionAdded;
    std::deque<Deletion> mDeletions;
    std::jthread mDeletionThread;
};
