#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

struct sqlite3;

// The scratch database that holds the texts of all decoded frames for the protocol search.
//
// Its one connection is lent to one worker thread at a time, for a few milliseconds each. The GUI thread never asks for
// it, so nothing that the database does can stall the window.
class SearchDB {
public:
    // Somebody is waiting for a search to answer, and nobody for a write.
    enum class Purpose { Search, Write };

    // The database of this process. It is opened on first use, which is fatal if it fails, and is closed and emptied
    // when its last holder lets go.
    static std::shared_ptr<SearchDB> Instance();

    explicit SearchDB(std::string path);
    ~SearchDB();

    // Waits for its turn, in which searches go first, and runs `work`. Throws ThreadMustExitException on a stop.
    void WithConnection(Purpose purpose, const std::stop_token& stop, const std::function<void(sqlite3*)>& work);

    // A name that no other table has.
    std::string NewTableName();

    // Returns at once: dropping a big table takes seconds. The table need not exist.
    void DropTableLater(std::string name);

private:
    void TakeTurn(Purpose purpose, const std::stop_token& stop);
    void EndTurn();
    void DropTables(const std::stop_token& stop);

    const std::string mPath;
    sqlite3* mConnection = nullptr;
    std::atomic<std::uint64_t> mTableCount = 0;

    std::mutex mMutex;
    std::condition_variable_any mChanged;
    bool mIsLent = false;
    int mWaitingSearches = 0;
    // Writers are served in the order of their coming, so that no analyzer's index falls behind another's.
    std::deque<std::thread::id> mWaitingWriters;
    std::deque<std::string> mTablesToDrop;

    std::jthread mDropThread;
};
