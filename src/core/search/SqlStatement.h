#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// A prepared statement. Every failure throws RecoverableException with the database's reason.
class SqlStatement {
public:
    SqlStatement(sqlite3* connection, const std::string& text);

    // Parameters count from 1. A text is not copied: it must stay until the statement has run.
    void Bind(int position, std::uint64_t number);
    void Bind(int position, std::string_view text);

    // True for each row of the result. After the last the statement is ready to run again.
    bool Step();
    std::uint64_t GetNumber(int column) const;

private:
    void Check(int code) const;

    sqlite3* mConnection;
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> mStatement;
};
