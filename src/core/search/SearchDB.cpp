#include "core/search/SearchDB.h"

#include "core/search/SqlStatement.h"
#include "foundation/Environment.h"
#include "foundation/RecoverableException.h"
#include "foundation/ThreadMustExitException.h"
#include "foundation/Threads.h"

#include <QScopeGuard>
#include <sqlite3.h>

#include <filesystem>
#include <utility>

namespace {

// All that the file holds can be decoded again, so nothing is spent on keeping it safe.
constexpr const char* kPragmas[] = {"pragma journal_mode = OFF;", "pragma synchronous = OFF;",
                                    "pragma auto_vacuum = FULL;", "pragma secure_delete = false;"};

} // namespace

std::shared_ptr<SearchDB> SearchDB::Instance()
{
    static std::mutex sMutex;
    static std::weak_ptr<SearchDB> sInstance;

    const std::scoped_lock lock(sMutex);
    std::shared_ptr<SearchDB> database = sInstance.lock();
    if (!database) {
        database = std::make_shared<SearchDB>(Environment::Instance().GetSearchDBPath().filePath().toStdString());
        sInstance = database;
    }
    return database;
}

SearchDB::SearchDB(std::string path) : mPath(std::move(path))
{
    // Taking turns makes SQLite's own lock around every call needless.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int code = sqlite3_open_v2(mPath.c_str(), &mConnection, flags, nullptr);
    VORSK_CHECK(code == SQLITE_OK, "Unable to create database");
    for (const char* pragma : kPragmas)
        sqlite3_exec(mConnection, pragma, nullptr, nullptr, nullptr);

    mDropThread = std::jthread([this](const std::stop_token& stop) { DropTables(stop); });
}

SearchDB::~SearchDB()
{
    mDropThread.request_stop();
    mDropThread.join();
    sqlite3_close(mConnection);

    std::error_code ignored;
    std::filesystem::resize_file(mPath, 0, ignored);
}

void SearchDB::WithConnection(Purpose purpose, const std::stop_token& stop, const std::function<void(sqlite3*)>& work)
{
    TakeTurn(purpose, stop);
    const auto endTurn = qScopeGuard([this] { EndTurn(); });
    work(mConnection);
}

void SearchDB::TakeTurn(Purpose purpose, const std::stop_token& stop)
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

void SearchDB::EndTurn()
{
    const std::scoped_lock lock(mMutex);
    mIsLent = false;
    mChanged.notify_all();
}

std::string SearchDB::NewTableName()
{
    return "RESULTS_TABLE" + std::to_string(++mTableCount);
}

void SearchDB::DropTableLater(std::string name)
{
    const std::scoped_lock lock(mMutex);
    mTablesToDrop.push_back(std::move(name));
    mChanged.notify_all();
}

void SearchDB::DropTables(const std::stop_token& stop)
{
    SetThreadName("DropSearchTables");
    for (;;) {
        std::unique_lock lock(mMutex);
        if (!mChanged.wait(lock, stop, [this] { return !mTablesToDrop.empty(); }))
            return;
        const std::string statement = "DROP TABLE IF EXISTS " + mTablesToDrop.front();
        mTablesToDrop.pop_front();
        lock.unlock();

        try {
            WithConnection(Purpose::Write, stop,
                           [&](sqlite3* connection) { SqlStatement(connection, statement).Step(); });
        } catch (const RecoverableException&) {
            // It has been logged, and costs only the space until the program ends.
        } catch (const ThreadMustExitException&) {
            return;
        }
    }
}
