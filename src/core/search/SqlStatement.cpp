#include "core/search/SqlStatement.h"

#include "foundation/RecoverableException.h"

#include <sqlite3.h>

SqlStatement::SqlStatement(sqlite3* connection, const std::string& text)
    : mConnection(connection), mStatement(nullptr, sqlite3_finalize)
{
    sqlite3_stmt* statement = nullptr;
    Check(sqlite3_prepare_v2(connection, text.c_str(), -1, &statement, nullptr));
    mStatement.reset(statement);
}

void SqlStatement::Bind(int position, std::uint64_t number)
{
    Check(sqlite3_bind_int64(mStatement.get(), position, static_cast<sqlite3_int64>(number)));
}

void SqlStatement::Bind(int position, std::string_view text)
{
    Check(sqlite3_bind_text64(mStatement.get(), position, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8));
}

bool SqlStatement::Step()
{
    if (sqlite3_step(mStatement.get()) == SQLITE_ROW)
        return true;
    // After a failed step this gives the step's code.
    Check(sqlite3_reset(mStatement.get()));
    return false;
}

std::uint64_t SqlStatement::GetNumber(int column) const
{
    return static_cast<std::uint64_t>(sqlite3_column_int64(mStatement.get(), column));
}

void SqlStatement::Check(int code) const
{
    if (code != SQLITE_OK)
        VORSK_THROW("SQL error: %s", sqlite3_errmsg(mConnection));
}
