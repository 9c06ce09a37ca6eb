#include "core/search/IndexedRun.h"
#include "core/search/ResultsTable.h"
#include "core/search/SearchExport.h"
#include "core/search/SearchQuery.h"
#include "core/search/SqlStatement.h"
#include "core/session/ServerSession.h"
#include "foundation/Environment.h"
#include "support/Goals.h"
#include "support/analyzers/BusSketch.h"
#include "support/core/CoreFixture.h"

#include <QTemporaryDir>
#include <sqlite3.h>
#include <vorsk/AnalyzerResults.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <limits>
#include <random>
#include <stdexcept>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Query = std::shared_ptr<const SearchQuery>;

constexpr std::uint64_t kFrames = 1'000'000;
constexpr int kRuns = 3;
constexpr std::uint64_t kPageLines = 30;
// The text of no frame, so that all of them must be looked at.
const std::string kAbsentText = "0x1G";

// Random bytes back to back, in the form that Async Serial expects unless it is told otherwise.
HandMadeCapture SerialTraffic()
{
    constexpr std::uint32_t kBitRate = 115'200;
    constexpr double kSamplesPerBit = 10;
    std::mt19937 random(1);
    BusSketch bus({1});
    bus.Wait(kSamplesPerBit);
    for (std::uint64_t frame = 0; frame < kFrames; ++frame) {
        const auto bits = (random() & 0xFF) << 1 | 0x200;
        for (int bit = 0; bit < 10; ++bit)
            bus.Set(0, bits >> bit & 1).Wait(kSamplesPerBit);
    }
    bus.Wait(kSamplesPerBit);
    return {static_cast<std::uint32_t>(kBitRate * kSamplesPerBit), bus.Now(), bus.Signals()};
}

void WaitUntil(const std::function<bool()>& condition)
{
    while (!condition())
        std::this_thread::sleep_for(200us);
}

void WithDatabase(const std::function<void(sqlite3*)>& work)
{
    SearchDB::Instance()->GetConnection().Use(SharedConnection::Purpose::Search, {}, work);
}

// The first column of the last row, once the statement has run.
std::uint64_t Execute(sqlite3* connection, const std::string& text)
{
    std::uint64_t answer = 0;
    for (SqlStatement statement(connection, text); statement.Step();)
        answer = statement.GetNumber(0);
    return answer;
}

// Ready-made texts go into a table of the real kind through one prepared statement, in one transaction.
double FillReferenceTable(const AnalyzerResults& results)
{
    std::vector<SearchDB::Row> rows(4096);
    for (std::size_t frame = 0; frame < rows.size(); ++frame) {
        for (int base = 0; base < kDisplayBaseCount; ++base)
            rows[frame].mTexts[base] = results.BuildSearchData(frame, static_cast<DisplayBase>(base), 0);
    }

    const auto insertAll = [&](sqlite3* connection) {
        Execute(connection, "BEGIN");
        SqlStatement insert(connection, "INSERT INTO RESULTS_TABLE0 VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?)");
        for (std::uint64_t frame = 0; frame < kFrames; ++frame) {
            insert.Bind(1, frame);
            insert.Bind(2, frame * 100);
            insert.Bind(3, frame);
            for (int base = 0; base < kDisplayBaseCount; ++base)
                insert.Bind(base + 4, rows[frame % rows.size()].mTexts[base]);
            insert.Step();
        }
        Execute(connection, "END");
    };

    double best = std::numeric_limits<double>::max();
    for (int run = 0; run < kRuns; ++run) {
        WithDatabase([](sqlite3* connection) { Execute(connection, "DROP TABLE IF EXISTS RESULTS_TABLE0"); });
        SearchDB::Instance()->CreateResultsTable(0, {});
        best = std::min(best, BestSeconds([&] { WithDatabase(insertAll); }, 1));
    }
    return best;
}

class SearchBench {
public:
    SearchBench()
    {
        mCore.AddCapture(SerialTraffic());
        mIndex = mCore.AddAnalyzer("Async Serial", {0});
        if (Finished(Search(""))->GetStatus().mMatchCount != kFrames)
            throw std::runtime_error("the traffic was not decoded");
    }

    // The frames are decoded already, so this times the making of their texts and the inserts.
    void MeasureIndexing()
    {
        const Analyzer& analyzer = *mCore.mApi.ActiveSession()->mAnalyzers.at(mIndex);
        const double reference = FillReferenceTable(*analyzer.ShareResults());

        std::deque<IndexedRun> runs; // kept, so that no table is dropped meanwhile
        const auto index = [&] {
            const auto table = std::make_shared<ResultsTable>(SearchDB::Instance(), 100 + runs.size());
            const IndexedRun& run = runs.emplace_back(analyzer, mIndex, 1, table);
            WaitUntil([&] { return run.GetIndexingProgress().mIsComplete; });
        };
        const double indexing = BestSeconds(index, kRuns);
        ReportFigure("indexing", kFrames / indexing / 1e6, "M frames/s");
        ReportAtLeast("indexing against bare prepared inserts", reference / indexing, 1.0 / 3, "x");

        runs.clear();
        WaitUntil([] {
            std::uint64_t tables = 0;
            WithDatabase(
                [&](sqlite3* db) { tables = Execute(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table'"); });
            return tables == 2;
        });
    }

    void MeasureFirstPage()
    {
        const double scan = BestSeconds([] {
            WithDatabase([](sqlite3* connection) {
                Execute(connection,
                        "SELECT count(*) FROM RESULTS_TABLE0 WHERE HEXADECIMAL_DISP LIKE '%" + kAbsentText + "%'");
            });
        });
        const auto firstPage = [&](const std::string& text) {
            return BestSeconds([&] {
                mCore.mApi.GetAnalyzerSearchResults({});
                const Query query = Search(text);
                WaitUntil(
                    [&] { return query->GetStatus().mIsComplete || query->GetStatus().mMatchCount >= kPageLines; });
                benchmark::DoNotOptimize(query->GetMatches(0, kPageLines));
            });
        };
        ReportFigure("database for two tables of 10^6 rows", Environment::Instance().GetSearchDBPath().size() / 1e6,
                     "MB");
        ReportFigure("one bare LIKE scan", scan * 1e3, "ms");
        ReportAtMost("first page of a common text against the scan", firstPage("0x41") / scan, 1.5, "x");
        ReportAtMost("first page of an absent text against the scan", firstPage(kAbsentText) / scan, 1.5, "x");

        // What the folder does while the user types and scrolls: it replaces a running search, and reads a page.
        double caller = std::numeric_limits<double>::max();
        for (int run = 0; run < kRuns; ++run) {
            Search(kAbsentText);
            std::this_thread::sleep_for(5ms);
            caller = std::min(caller, BestSeconds([&] { Search("0x4")->GetMatches(0, kPageLines); }, 1));
        }
        ReportAtMost("GUI thread's wait in mid-scan against the scan", caller / scan, 0.1, "x");
        const Query all = Finished(Search(""));
        ReportFigure("a page from the middle of 10^6 matches",
                     BestSeconds([&] { all->GetMatches(kFrames / 2, kPageLines); }) * 1e3, "ms");
    }

    void MeasureRest()
    {
        Finished(Search("0x41"));
        std::atomic<int> statements = 0;
        const auto count = [](unsigned, void* counter, void*, void*) {
            ++*static_cast<std::atomic<int>*>(counter);
            return 0;
        };
        WithDatabase([&](sqlite3* connection) { sqlite3_trace_v2(connection, SQLITE_TRACE_STMT, count, &statements); });
        for (int refresh = 0; refresh < 20; ++refresh) {
            Search("0x41")->GetMatches(0, kPageLines);
            std::this_thread::sleep_for(50ms);
        }
        WithDatabase([](sqlite3* connection) { sqlite3_trace_v2(connection, 0, nullptr, nullptr); });
        ReportAtMost("queries in a second in which nothing changes", statements, 0, "");
    }

    void MeasureExport()
    {
        const Query query = Finished(Search(""));
        const QTemporaryDir folder;
        ResetPeakResident();
        const double before = ResidentMegabytes();
        const double seconds = BestSeconds([&] {
            SearchExport job(query, folder.filePath("matches.csv").toStdString(), 0, mCore.mApi.GetSampleRate());
            if (const std::string error = job.Wait(); !error.empty())
                throw std::runtime_error(error);
        });
        ReportFigure("export", kFrames / seconds / 1e6, "M matches/s");
        ReportAtMost("memory taken by exporting 10^6 matches", PeakResidentMegabytes() - before, 4, "MB");
    }

private:
    Query Search(const std::string& text)
    {
        return mCore.mApi.GetAnalyzerSearchResults({text, {{mIndex, DisplayBase::Hexadecimal}}});
    }

    static Query Finished(Query query)
    {
        WaitUntil([&] { return query->GetStatus().mIsComplete; });
        return query;
    }

    CoreFixture mCore;
    std::uint32_t mIndex = 0;
};

} // namespace

VORSK_BENCHMARK(Search)
{
    SearchBench bench;
    bench.MeasureIndexing();
    bench.MeasureFirstPage();
    bench.MeasureRest();
    bench.MeasureExport();
}
