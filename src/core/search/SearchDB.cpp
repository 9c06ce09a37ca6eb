#include "core/search/SearchDB.h"

#include "core/search/SqlStatement.h"
#include "foundation/Environment.h"
#include "foundation/RecoverableException.h"
#include "foundation/ThreadMustExitException.h"
#include "foundation/ThreadStart.h"
#include "foundation/Threads.h"

#include <QScopeGuard>
#include <sqlite3.h>

#include <span>
#include <utility>

namespace {

using Purpose = SharedConnection::Purpose;

constexpr std::uint64_t kRowsPerDeletion = 4096;
// Every run of a statement opens the table and both indexes and descends to their ends, so rows share one.
constexpr std::size_t kRowsPerStatement = 32;

constexpr auto kColumnDefinitions =
    " ( DUMMY_FRAME_ID BIG INT PRIMARY KEY NOT NULL, START_TIME BIG INT NOT NULL, FRAMEID UNSIGNED BIG INT NOT NULL, "
    "ANALYZERID UNSIGNED BIG INT NOT NULL, BINARY_DISP VARCHAR(50) NOT NULL, DECIMAL_DISP VARCHAR(50) NOT NULL, "
    "HEXADECIMAL_DISP VARCHAR(50) NOT NULL, ASCII_DISP VARCHAR(50) NOT NULL, ASCIIHEX_DISP VARCHAR(50) NOT NULL );";

// The key is the rowid as well. A range of keys is then read straight from the table, without a look-up in the
// key's index for every row.
constexpr auto kInsertedColumns =
    " (rowid, DUMMY_FRAME_ID, START_TIME, FRAMEID, ANALYZERID, BINARY_DISP, DECIMAL_DISP, HEXADECIMAL_DISP, "
    "ASCII_DISP, ASCIIHEX_DISP) VALUES ";
constexpr auto kRowParameters = "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

constexpr std::array<const char*, kDisplayBaseCount> kTextColumns = {"BINARY_DISP", "DECIMAL_DISP", "HEXADECIMAL_DISP",
                                                                     "ASCII_DISP", "ASCIIHEX_DISP"};

std::string TableName(std::uint32_t sessionId)
{
    return "RESULTS_TABLE" + std::to_string(sessionId);
}

std::string RowsIn(std::uint32_t sessionId, SearchDB::KeyRange keys)
{
    return " FROM " + TableName(sessionId) + " WHERE rowid >= " + std::to_string(keys.mFirst) + " AND rowid < " +
           std::to_string(keys.mEnd);
}

std::string ContainsPattern(const std::string& text)
{
    std::string pattern = "%";
    for (const char character : text) {
        if (character == '%' || character == '/')
            pattern += '/';
        pattern += character;
    }
    return pattern + '%';
}

// The number of rows must be a multiple of the group's size.
void InsertInGroups(sqlite3* connection, std::uint32_t sessionId, std::span<const SearchDB::Row> rows,
                    std::size_t groupSize)
{
    if (rows.empty())
        return;
    // A failure abandons the whole batch, so SQLite need not prepare to undo one statement.
    std::string text = "INSERT OR FAIL INTO " + TableName(sessionId) + kInsertedColumns + kRowParameters;
    for (std::size_t row = 1; row < groupSize; ++row)
        text.append(", ").append(kRowParameters);

    for (SqlStatement insert(connection, text); !rows.empty(); rows = rows.subspan(groupSize)) {
        int position = 0;
        for (const SearchDB::Row& row : rows.first(groupSize)) {
            for (const std::uint64_t number :
                 {row.mKey, row.mKey, row.mStartSample, row.mFrameIndex, std::uint64_t{row.mAnalyzerIndex}})
                insert.Bind(++position, number);
            for (const std::string& value : row.mTexts)
                insert.Bind(++position, value);
        }
        insert.Step();
    }
}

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

SearchDB::SearchDB(std::string path) : mConnection(std::move(path))
{
    const std::scoped_lock lock(mMutex);
    StartDeletions();
}

void SearchDB::CreateResultsTable(std::uint32_t sessionId, const std::stop_token& stop)
{
    const std::string table = TableName(sessionId);
    const std::string index = "START_TIME_INDEX" + std::to_string(sessionId);
    mConnection.Use(Purpose::Write, stop, [&](sqlite3* connection) {
        SqlStatement(connection, "CREATE TABLE IF NOT EXISTS " + table + kColumnDefinitions).Step();
        SqlStatement(connection, "CREATE INDEX IF NOT EXISTS " + index + " ON " + table + " (START_TIME);").Step();
    });
}

void SearchDB::InsertData(std::uint32_t sessionId, const std::vector<Row>& rows, const std::stop_token& stop)
{
    mConnection.Use(Purpose::Write, stop, [&](sqlite3* connection) {
        SqlStatement(connection, "BEGIN TRANSACTION").Step();
        // The next borrower must not find a transaction open.
        auto abandon = qScopeGuard([connection] { sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr); });

        const std::size_t leftOver = rows.size() % kRowsPerStatement;
        InsertInGroups(connection, sessionId, std::span(rows).first(rows.size() - leftOver), kRowsPerStatement);
        InsertInGroups(connection, sessionId, std::span(rows).last(leftOver), 1);

        SqlStatement(connection, "END TRANSACTION").Step();
        abandon.dismiss();
    });
}

std::vector<std::uint64_t> SearchDB::FindRows(std::uint32_t sessionId, KeyRange keys, const std::string& text,
                                              DisplayBase base, const std::stop_token& stop)
{
    const std::string pattern = ContainsPattern(text);
    // The clause slows the scan, so it is left out where nothing was escaped.
    const char* escape = pattern.find('/') == std::string::npos ? "" : " ESCAPE '/'";
    const std::string statement = "SELECT rowid" + RowsIn(sessionId, keys) + " AND " +
                                  kTextColumns.at(static_cast<std::size_t>(base)) + " LIKE ?" + escape +
                                  " ORDER BY rowid";

    std::vector<std::uint64_t> found;
    mConnection.Use(Purpose::Search, stop, [&](sqlite3* connection) {
        SqlStatement select(connection, statement);
        select.Bind(1, pattern);
        while (select.Step())
            found.push_back(select.GetNumber(0));
    });
    return found;
}

void SearchDB::DeleteResultsDataForAnalyzer(std::uint32_t sessionId, KeyRange keys)
{
    if (keys.mFirst == keys.mEnd)
        return;
    const std::scoped_lock lock(mMutex);
    mDeletions.push_back({sessionId, keys});
    WakeDeletions();
}

void SearchDB::DropResultsTable(std::uint32_t sessionId)
{
    const std::scoped_lock lock(mMutex);
    // The drop takes those rows along, and much faster.
    std::erase_if(mDeletions, [&](const Deletion& deletion) { return deletion.mSessionId == sessionId; });
    mDeletions.push_back({sessionId});
    WakeDeletions();
}

// Without a thread the deletions wait, and the next one tries to start it again.
void SearchDB::WakeDeletions()
{
    StartDeletions();
    mDeletionAdded.notify_one();
}

void SearchDB::StartDeletions()
{
    if (mDeletionThread.joinable())
        return;
    try {
        mDeletionThread = StartThread("DeleteSearchRows", [this](const std::stop_token& stop) { RunDeletions(stop); });
    } catch (const ThreadStartError&) {
        // Logged; it costs only the space until a start succeeds.
    }
}

SearchDB::Deletion SearchDB::TakeDeletion(const std::stop_token& stop)
{
    std::unique_lock lock(mMutex);
    if (!mDeletionAdded.wait(lock, stop, [this] { return !mDeletions.empty(); }))
        throw ThreadMustExitException();

    Deletion taken = mDeletions.front();
    if (taken.mKeys && taken.mKeys->mEnd - taken.mKeys->mFirst > kRowsPerDeletion)
        taken.mKeys->mEnd = mDeletions.front().mKeys->mFirst += kRowsPerDeletion;
    else
        mDeletions.pop_front();
    return taken;
}

void SearchDB::RunDeletions(const std::stop_token& stop)
{
    SetThreadName("DeleteSearchRows");
    for (;;) {
        try {
            const Deletion deletion = TakeDeletion(stop);
            const std::string statement = deletion.mKeys ? "DELETE" + RowsIn(deletion.mSessionId, *deletion.mKeys)
                                                         : "DROP TABLE IF EXISTS " + TableName(deletion.mSessionId);
            mConnection.Use(Purpose::Write, stop,
                            [&](sqlite3* connection) { SqlStatement(connection, statement).Step(); });
        } catch (const RecoverableException&) {
            // It has been logged, and costs only the space until the program ends.
        } catch (const ThreadMustExitException&) {
            return;
        }
    }
}
