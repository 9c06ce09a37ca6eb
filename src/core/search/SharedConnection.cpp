#include "core/search/SharedConnection.h"

#include "foundation/ThreadMustExitException.h"
#include "foundation/VorskDebug.h"

#include <QScopeGuard>
#include <sqlite3.h>

#include <filesystem>
#include <utility>

namespace {

// All that the file holds can be decoded again, so nothing is spent on keeping it safe.
constexpr const char* kPragmas[] = {"pragma journal_mode = OFF;", "pragma synchronous = OFF;",
                                    "pragma auto_vacuum  = FULL ;", "pragma shrink_memory ;",
                                    "pragma secure_delete = false  ;"};

} // namespace

SharedConnection::SharedConnection(std::string path) : mPath(std::move(path))
{
    // Taking turns makes SQLite's own lock around every call needless.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int code = sqlite3_open_v2(mPath.c_str(), &mConnection, flags, nullptr);
    VORSK_CHECK(code == SQLITE_OK, "Unable to create database");
    for (const char* pragma : kPragmas)
        sqlite3_exec(mConnection, pragma, nullptr, nullptr, nullptr);
}

SharedConnection::~SharedConnection()
{
    sqlite3_close(mConnection);

    std::error_code ignored;
    std::filesystem::resize_file(mPath, 0, ignored);
}

void SharedConnection::Use(Purpose purpose, const std::stop_token& stop, const std::function<void(sqlite3*)>& work)
{
    TakeTurn(purpose, stop);
    const auto endTurn = qScopeGuard([this] { EndTurn(); });
    work(mConnection);
}

void SharedConnection::TakeTurn(Purpose purpose, const std::stop_token& stop)
{
    std::unique_lock lock(mMutex);
    if (purpose == Purpose::Search) {
        ++mWaitingSearches;
        mChanged.wait(lock, stop, [this] { return !mIsLent; });
        --mWaitingSearches;
    } else {
        const std::thread::id self = std::this_thread::get_id();
        mWaitingWriters.push_back(self);
        mChanged.wait(lock, stop, [&] { return !mIsLent && mWaitingSearches == 0 && mWaitingWriters.front() == self; });
        std::erase(mWaitingWriters, self);
    }

    if (stop.stop_requested()) {
        mChanged.notify_all(); // others may have stood behind this thread
        throw ThreadMustExitException();
    }
    mIsLent = true;
}

void SharedConnection::EndTurn()
{
    const std::scoped_lock lock(mMutex);
    mIsLent = false;
    mChanged.notify_all();
}
