#pragma once

#include <vorsk/DisplayBase.h>

#include <array>
#include <cstdint>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

class SearchDB;

// The texts of one analyzer run in the search database, as rows numbered from 0. The table is made with its first rows
// and dropped with this object.
//
// Append and Find are for worker threads. They throw RecoverableException when the database fails, and
// ThreadMustExitException on a stop.
class ResultsTable {
public:
    // One text for each display base.
    using Row = std::array<std::string, kDisplayBaseCount>;

    // The statement that makes such a table under that name.
    static std::string CreateStatement(const std::string& table);

    explicit ResultsTable(std::shared_ptr<SearchDB> database);
    ~ResultsTable();

    ResultsTable(const ResultsTable&) = delete;
    ResultsTable& operator=(const ResultsTable&) = delete;

    // `firstRow` is the number of rows so far.
    void Append(std::uint64_t firstRow, const std::vector<Row>& rows, const std::stop_token& stop);

    // Those of the rows [first, end), ascending, whose text in that base contains `text`. The case of ASCII letters
    // does not matter and "_" stands for any one character; everything else stands for itself.
    std::vector<std::uint64_t> Find(const std::string& text, DisplayBase base, std::uint64_t first, std::uint64_t end,
                                    const std::stop_token& stop) const;

private:
    const std::shared_ptr<SearchDB> mDatabase;
    const std::string mName;
};
