#include "core/search/ResultsTable.h"

#include "core/search/SearchDB.h"
#include "core/search/SqlStatement.h"

#include <QScopeGuard>
#include <sqlite3.h>

#include <numeric>
#include <utility>

namespace {

constexpr std::array<const char*, kDisplayBaseCount> kTextColumns = {"BINARY_DISP", "DECIMAL_DISP", "HEXADECIMAL_DISP",
                                                                     "ASCII_DISP", "ASCIIHEX_DISP"};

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

} // namespace

std::string ResultsTable::CreateStatement(const std::string& table)
{
    std::string statement = "CREATE TABLE " + table + " (ROW_NUMBER INTEGER PRIMARY KEY";
    for (const char* column : kTextColumns)
        statement.append(", ").append(column).append(" TEXT NOT NULL");
    return statement + ")";
}

ResultsTable::ResultsTable(std::shared_ptr<SearchDB> database)
    : mDatabase(std::move(database)), mName(mDatabase->NewTableName())
{
}

ResultsTable::~ResultsTable()
{
    mDatabase->DropTableLater(mName);
}

void ResultsTable::Append(std::uint64_t firstRow, const std::vector<Row>& rows, const std::stop_token& stop)
{
    mDatabase->WithConnection(SearchDB::Purpose::Write, stop, [&](sqlite3* connection) {
        if (firstRow == 0)
            SqlStatement(connection, CreateStatement(mName)).Step();

        SqlStatement(connection, "BEGIN TRANSACTION").Step();
        // The next borrower must not find a transaction open.
        auto abandon = qScopeGuard([connection] { sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr); });

        SqlStatement insert(connection, "INSERT INTO " + mName + " VALUES (?, ?, ?, ?, ?, ?)");
        std::uint64_t number = firstRow;
        for (const Row& row : rows) {
            int position = 1;
            insert.Bind(position, number++);
            for (const std::string& text : row)
                insert.Bind(++position, text);
            insert.Step();
        }

        SqlStatement(connection, "END TRANSACTION").Step();
        abandon.dismiss();
    });
}

std::vector<std::uint64_t> ResultsTable::Find(const std::string& text, DisplayBase base, std::uint64_t first,
                                              std::uint64_t end, const std::stop_token& stop) const
{
    std::vector<std::uint64_t> found;
    if (text.empty() || first == end) {
        found.resize(end - first);
        std::iota(found.begin(), found.end(), first);
        return found;
    }

    const std::string pattern = ContainsPattern(text);
    // The clause slows the scan, so it is left out where nothing was escaped.
    const char* escape = pattern.find('/') == std::string::npos ? "" : " ESCAPE '/'";
    const std::string statement = "SELECT ROW_NUMBER FROM " + mName + " WHERE ROW_NUMBER >= ? AND ROW_NUMBER < ? AND " +
                                  kTextColumns.at(static_cast<std::size_t>(base)) + " LIKE ?" + escape +
                                  " ORDER BY ROW_NUMBER";
    mDatabase->WithConnection(SearchDB::Purpose::Search, stop, [&](sqlite3* connection) {
        SqlStatement select(connection, statement);
        select.Bind(1, first);
        select.Bind(2, end);
        select.Bind(3, pattern);
        while (select.Step())
            found.push_back(select.GetNumber(0));
    });
    return found;
}
