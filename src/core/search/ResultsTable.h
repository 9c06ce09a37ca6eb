#pragma once

#include "core/search/SearchDB.h"

#include <cstdint>
#include <memory>
#include <utility>

// A session's table in the search database. It is dropped when neither the session nor a query needs it any more.
class ResultsTable {
public:
    ResultsTable(std::shared_ptr<SearchDB> database, std::uint32_t sessionId)
        : mDatabase(std::move(database)), mSessionId(sessionId)
    {
    }
    ~ResultsTable() { mDatabase->DropResultsTable(mSessionId); }

    ResultsTable(const ResultsTable&) = delete;
    ResultsTable& operator=(const ResultsTable&) = delete;

    // The key of a new run's first row; its other rows count up from there. No two runs share a key, so a restarted
    // analyzer need not wait until its old rows are gone. GUI thread only.
    std::uint64_t ReserveKeys() { return mRunCount++ << kRowBits; }

    const std::shared_ptr<SearchDB> mDatabase;
    const std::uint32_t mSessionId;

private:
    static constexpr int kRowBits = 40;

    std::uint64_t mRunCount = 0;
};
