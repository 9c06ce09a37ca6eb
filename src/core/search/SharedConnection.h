#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

struct sqlite3;

// The connection to a scratch database, which is lent to one thread at a time.
class SharedConnection {
public:
    // Somebody is waiting for a search to answer, and nobody for a write.
    enum class Purpose { Search, Write };

    // A file that cannot be opened is fatal.
    explicit SharedConnection(std::string path);
    // Empties the file.
    ~SharedConnection();

    // Waits for its turn, in which searches go first, and runs `work`. Throws ThreadMustExitException on a stop.
    void Use(Purpose purpose, const std::stop_token& stop, const std::function<void(sqlite3*)>& work);

private:
    void TakeTurn(Purpose purpose, const std::stop_token& stop);
    void EndTurn();

    const std::string mPath;
    sqlite3* mConnection = nullptr;

    std::mutex mMutex;
    std::condition_variable_any mChanged;
    bool mIsLent = false;
    int mWaitingSearches = 0;
    // Writers are served in the order of their coming, so that no analyzer's index falls behind another's.
    std::deque<std::thread::id> mWaitingWriters;
};
