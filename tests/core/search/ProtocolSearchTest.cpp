#include "core/search/AnalyzerSearch.h"
#include "core/search/IndexedRun.h"
#include "core/search/ResultsTable.h"
#include "core/search/SearchExport.h"
#include "core/search/SqlStatement.h"
#include "core/session/ServerSession.h"
#include "foundation/settings/Settings.h"
#include "support/core/GivenFrames.h"
#include "support/platform/Eventually.h"
#include "support/platform/ScratchFolder.h"

#include <gmock/gmock.h>
#include <vorsk/AnalyzerHelpers.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <span>
#include <thread>
#include <tuple>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

using Query = std::shared_ptr<const SearchQuery>;
constexpr std::uint64_t kAll = UINT64_MAX;

// In the order of the list. The text ends with the bubble channel.
struct Line {
    std::uint64_t mStart;
    std::uint32_t mAnalyzer;
    char mChannel;
    std::uint64_t mFrame;

    auto operator<=>(const Line&) const = default;
};

std::vector<Line> LinesOf(const Query& query, std::uint64_t offset = 0, std::uint64_t limit = kAll)
{
    std::vector<Line> lines;
    for (const SearchMatch& match : query->GetMatches(offset, limit))
        lines.push_back({match.mFirstSample, match.mAnalyzerIndex, match.mText.back(), match.mFrameIndex});
    return lines;
}

std::vector<std::uint64_t> FramesOf(const Query& query)
{
    std::vector<std::uint64_t> frames;
    for (const Line& line : LinesOf(query))
        frames.push_back(line.mFrame);
    return frames;
}

Query Finished(Query query)
{
    EXPECT_TRUE(Eventually([&] { return query->GetStatus().mIsComplete; }));
    return query;
}

// Returns the error.
std::string Finish(SearchExport& job)
{
    EXPECT_TRUE(Eventually([&] { return job.GetExportProgress() == 1.0; }));
    return job.Wait();
}

std::uint64_t AskDatabase(const std::string& question)
{
    std::uint64_t answer = 0;
    SearchDB::Instance()->GetConnection().Use(SharedConnection::Purpose::Search, {}, [&](sqlite3* connection) {
        for (SqlStatement statement(connection, question); statement.Step();)
            answer = statement.GetNumber(0);
    });
    return answer;
}

class ProtocolSearchTest : public testing::Test, public CoreFixture {
protected:
    // Over all analyzers.
    Query Search(const std::string& text, DisplayBase base = DisplayBase::Hexadecimal,
                 std::optional<SearchRequest::Bounds> bounds = {})
    {
        SearchRequest request{.mText = text, .mBounds = bounds};
        for (const auto& [index, name] : mApi.GetAnalyzers())
            request.mAnalyzers[index] = base;
        return mApi.GetAnalyzerSearchResults(request);
    }

    const std::string mPath = ScratchFolder() / "matches.csv";
};

TEST_F(ProtocolSearchTest, ElevenAnalyzersWithCrowdedFramesGiveOneOrderedListFromAnyOffset)
{
    AddCapture(QuietCapture(6));
    std::mt19937 random(1);
    std::vector<Line> expected;
    for (std::uint32_t analyzer = 1; analyzer <= 11; ++analyzer) {
        // Steps of 0 give frames with one start, within an analyzer and across them.
        std::vector<Frame> frames(analyzer == 3 ? 9000 : 150);
        std::uint64_t start = (std::uint64_t{1} << 32) - 50;
        for (std::uint64_t frame = 0; frame < frames.size(); ++frame) {
            start += random() % 3;
            frames[frame] = {.mFirstSample = start, .mLastSample = start, .mValue = random() % 48};
            if (frames[frame].mValue / 16 == 1) {
                expected.push_back({start, analyzer, '2', frame});
                expected.push_back({start, analyzer, '5', frame});
            }
        }
        ASSERT_EQ(AddAnalyzerOfFrames(mApi, frames), analyzer);
    }
    std::ranges::sort(expected);

    const Query query = Finished(Search("0x1"));
    EXPECT_EQ(query->GetStatus().mMatchCount, expected.size());
    EXPECT_TRUE(LinesOf(query) == expected);
    for (std::size_t offset = 0; offset <= expected.size(); offset += offset < 300 ? 1 : 97) {
        const auto page = std::span(expected).subspan(offset, std::min<std::size_t>(3, expected.size() - offset));
        ASSERT_TRUE(std::ranges::equal(LinesOf(query, offset, 3), page)) << "at " << offset;
    }
    EXPECT_THAT(query->GetMatches(expected.size(), 3), IsEmpty());
}

TEST_F(ProtocolSearchTest, MatchesOfASlowAnalyzerTakeTheirPlaceInTheListAndInTheExport)
{
    AddCapture(QuietCapture());
    FrameGate gate;
    AddAnalyzerOfFrames(mApi, CountingFrames(5000, 0));
    AddAnalyzerOfFrames(mApi, CountingFrames(5000, 5), &gate);
    const Query query = Search(" on ");
    SearchExport job(query, mPath, 20, 1'000'000);

    for (const std::uint64_t slowFrames : {0, 40, 3000}) {
        gate.LetThrough(slowFrames);
        ASSERT_TRUE(Eventually([&] { return query->GetStatus().mMatchCount == 5000 + slowFrames; }));
        EXPECT_TRUE(std::ranges::is_sorted(LinesOf(query)));
        EXPECT_FALSE(query->GetStatus().mIsIndexComplete);
        EXPECT_LT(job.GetExportProgress(), 1.0);
    }
    gate.Open();

    ASSERT_EQ(Finish(job), "");
    std::string expected = "Time [s], Analyzer Name, Decoded Protocol Result\n";
    for (std::uint64_t line = 0; line < 10'000; ++line) {
        expected += AnalyzerHelpers::GetTimeString(line * 5, 20, 1'000'000) + ",Scripted," +
                    AnalyzerHelpers::FormatValue(line / 2, 8, DisplayBase::Hexadecimal) + " on 2\n";
    }
    const std::string written = ReadWholeFile(mPath);
    EXPECT_THAT(written.substr(0, 100), HasSubstr("Result\n-0.000020000,Scripted,0x00 on 2\n"));
    EXPECT_TRUE(written == expected);
    EXPECT_EQ(Search(" on "), query) << "the same search ran again";
}

TEST_F(ProtocolSearchTest, DatabaseHoldsARowForEachFrameAndBubbleChannel)
{
    AddCapture(QuietCapture(6));
    AddAnalyzerOfFrames(mApi, CountingFrames(3));
    AddAnalyzerOfFrames(mApi, CountingFrames(66, 5'000'000'000));
    Finished(Search(""));

    EXPECT_EQ(AskDatabase("SELECT count(DISTINCT DUMMY_FRAME_ID) FROM RESULTS_TABLE1"), 138u);
    EXPECT_EQ(AskDatabase("SELECT START_TIME FROM RESULTS_TABLE1 INDEXED BY START_TIME_INDEX1 WHERE START_TIME > 0 "
                          "AND FRAMEID = 65 AND ANALYZERID = 2 AND BINARY_DISP = '0b01000001 on 5' "
                          "AND DECIMAL_DISP = '65 on 5' AND HEXADECIMAL_DISP = '0x41 on 5' "
                          "AND ASCII_DISP = '''A'' on 5' AND ASCIIHEX_DISP = '''A'' (0x41) on 5'"),
              5'000'000'650u);
}

TEST_F(ProtocolSearchTest, OnlyTheUnderscoreHasAMeaningInTheText)
{
    AddCapture(QuietCapture());
    AddAnalyzerOfFrames(mApi, CountingFrames(128));

    const std::tuple<std::string, DisplayBase, std::vector<std::uint64_t>> cases[] = {
        {"%", DisplayBase::Ascii, {'%'}},
        {"'/'", DisplayBase::Ascii, {'/'}},
        {"\"", DisplayBase::Ascii, {'"'}},
        {"'a'", DisplayBase::Ascii, {'A', 'a'}},
        {"/%", DisplayBase::Ascii, {}},
        {"' OR 1=1 --", DisplayBase::Ascii, {}},
        {"0x_A", DisplayBase::Hexadecimal, {0x0A, 0x1A, 0x2A, 0x3A, 0x4A, 0x5A, 0x6A, 0x7A}},
        {"0b01000001", DisplayBase::Binary, {'A'}},
        {"127", DisplayBase::Decimal, {127}},
        {"' (0x41)", DisplayBase::AsciiHex, {'A'}},
        {"0x41", DisplayBase::Decimal, {}},
    };
    for (const auto& [text, base, frames] : cases)
        EXPECT_EQ(FramesOf(Finished(Search(text, base))), frames) << text;
}

TEST_F(ProtocolSearchTest, BoundsAreInclusiveAndHoldAtZeroAndBeyond32Bits)
{
    constexpr std::int64_t kStep = 3'000'000'000;
    AddCapture(QuietCapture());
    const std::uint32_t index = AddAnalyzerOfFrames(mApi, CountingFrames(4, 0, kStep));

    const std::pair<SearchRequest::Bounds, std::vector<std::uint64_t>> cases[] = {
        {{0, kStep}, {0, 1}}, {{3 * kStep, kStep + 1}, {2, 3}}, {{1, 2 * kStep - 1}, {1}}, {{-7, 0}, {0}},
        {{-7, -1}, {}},       {{3 * kStep + 1, INT64_MAX}, {}},
    };
    for (const auto& [bounds, frames] : cases)
        EXPECT_EQ(FramesOf(Finished(Search("0x", DisplayBase::Hexadecimal, bounds))), frames) << bounds.mOne;

    // In a time base that is twice as fine as the analyzer's samples.
    const auto run = std::make_shared<IndexedRun>(*mApi.ActiveSession()->mAnalyzers.at(index), index, 1,
                                                  std::make_shared<ResultsTable>(SearchDB::Instance(), 99));
    const SearchRequest request{"", {{index, DisplayBase::Ascii}}, SearchRequest::Bounds{1, 4 * kStep - 1}};
    const Query query = Finished(std::make_shared<SearchQuery>(request, IndexedRuns{{index, run}}, 2));
    EXPECT_THAT(LinesOf(query), ElementsAre(Line{2 * kStep, index, '2', 1}));
}

TEST_F(ProtocolSearchTest, CompletesWithNoFrameOrOneAndHasNoQueryWithoutAnAnalyzer)
{
    EXPECT_EQ(Search(""), nullptr);
    AddCapture(QuietCapture());
    EXPECT_EQ(Search(""), nullptr);

    AddAnalyzerOfFrames(mApi, {});
    const Query nothing = Finished(Search("0x"));
    EXPECT_TRUE(nothing->GetStatus().mIsIndexComplete);
    WriteWholeFile(mPath, "older");
    SearchExport job(nothing, mPath, 0, 1);
    EXPECT_EQ(Finish(job), "");
    EXPECT_EQ(ReadWholeFile(mPath), "");

    AddAnalyzerOfFrames(mApi, CountingFrames(1));
    EXPECT_EQ(Finished(Search("0x"))->GetStatus().mMatchCount, 1u);
    EXPECT_EQ(mApi.GetAnalyzerSearchResults({.mText = "0x"}), nullptr);
}

TEST_F(ProtocolSearchTest, RestartingRemovingAndDeletingDuringIndexingLeaveNoRowsBehind)
{
    const std::uint32_t kept = AddCapture(QuietCapture());
    AddAnalyzerOfFrames(mApi, CountingFrames(2560));
    const Query keptQuery = Search("0x41");

    const std::uint32_t doomed = AddCapture(QuietCapture());
    for (int round = 0; round < 5; ++round) {
        const std::uint32_t first = AddAnalyzerOfFrames(mApi, CountingFrames(25'600));
        const std::uint32_t second = AddAnalyzerOfFrames(mApi, CountingFrames(25'600));
        const Query before = Search("0x41");
        ASSERT_TRUE(Eventually([&] { return before->GetStatus().mMatchCount > 0; }));
        mApi.StartAnalyzerAt(first, 0);
        EXPECT_NE(Search("0x41"), before);
        mApi.RemoveAnalyzer(second);
        if (round == 0) {
            EXPECT_EQ(Finished(Search("0x41"))->GetStatus().mMatchCount, 100u);
        }
        mApi.DeleteAllAnalyzers(doomed);
    }
    EXPECT_TRUE(Eventually([] { return AskDatabase("SELECT count(*) FROM RESULTS_TABLE2") == 0; }));
    AddAnalyzerOfFrames(mApi, CountingFrames(25'600));
    Query orphan = Search("0x41");
    ASSERT_TRUE(Eventually([&] { return orphan->GetStatus().mMatchCount > 0; }));
    mApi.SetActiveSession(kept);
    mApi.DeleteSession(doomed);
    EXPECT_EQ(orphan->GetMatches(0, 1).at(0).mText, "0x41 on 2");
    orphan.reset();

    EXPECT_EQ(Search("0x41"), keptQuery);
    EXPECT_EQ(Finished(keptQuery)->GetStatus().mMatchCount, 10u);
    EXPECT_TRUE(Eventually([] { return AskDatabase("SELECT count(*) FROM sqlite_master WHERE name LIKE '%2'") == 0; }));
}

TEST_F(ProtocolSearchTest, ExportThatCannotBeWholeFailsAndKeepsTheOlderFile)
{
    AddCapture(QuietCapture());
    FrameGate gate;
    const std::uint32_t index = AddAnalyzerOfFrames(mApi, CountingFrames(10), &gate);
    gate.LetThrough(5);
    WriteWholeFile(mPath, "older");

    SearchExport noFolder(Search(""), ScratchFolder() / "missing" / "x.csv", 0, 1);
    EXPECT_THAT(Finish(noFolder), HasSubstr("No such file"));

    SearchExport cancelled(Search(""), mPath, 0, 1);
    cancelled.Cancel();
    EXPECT_EQ(Finish(cancelled), "");

    SearchExport interrupted(Search(""), mPath, 0, 1);
    mApi.ActiveSession()->GetAnalyzerSearch()->RemoveAnalyzer(index);
    EXPECT_THAT(Finish(interrupted), HasSubstr("removed"));
    EXPECT_EQ(ReadWholeFile(mPath), "older");

    AddAnalyzerOfFrames(mApi, CountingFrames(10));
    SearchExport fullDisk(Search(""), "/dev/full", 0, 1);
    EXPECT_THAT(Finish(fullDisk), HasSubstr("No space"));
}

TEST_F(ProtocolSearchTest, ExportCancelledInMidFileKeepsWholeLinesFromTheStart)
{
    AddCapture(QuietCapture());
    AddAnalyzerOfFrames(mApi, CountingFrames(40'000));
    const Query query = Finished(Search(""));
    SearchExport reference(query, mPath, 0, 1'000'000);
    ASSERT_EQ(Finish(reference), "");
    const std::string whole = ReadWholeFile(mPath);

    // A pipe holds the export up in mid-file for as long as nobody reads on.
    const std::string pipePath = ScratchFolder() / "pipe";
    ASSERT_EQ(mkfifo(pipePath.c_str(), 0600), 0);
    const int pipe = open(pipePath.c_str(), O_RDONLY | O_NONBLOCK);
    SearchExport job(query, pipePath, 0, 1'000'000);
    std::string written(1, '\0');
    EXPECT_TRUE(Eventually([&] { return read(pipe, written.data(), 1) == 1; }));

    job.Cancel();
    fcntl(pipe, F_SETFL, 0);
    char block[4096];
    for (ssize_t size = 0; (size = read(pipe, block, sizeof block)) > 0;)
        written.append(block, static_cast<std::size_t>(size));
    close(pipe);

    EXPECT_EQ(Finish(job), "");
    EXPECT_LT(written.size(), whole.size());
    EXPECT_TRUE(whole.starts_with(written));
    EXPECT_EQ(written.back(), '\n');
}

TEST_F(ProtocolSearchTest, ExportCancelledInMidFileLeavesTheOlderFileAsItWas)
{
    AddCapture(QuietCapture());
    AddAnalyzerOfFrames(mApi, CountingFrames(400'000));
    const Query query = Finished(Search(""));
    WriteWholeFile(mPath, "older");

    // The progress moves on once the first block of lines is out, which leaves dozens of blocks still to write.
    SearchExport job(query, mPath, 0, 1'000'000);
    while (job.GetExportProgress() == 0.0)
        std::this_thread::yield();
    job.Cancel();

    EXPECT_EQ(Finish(job), "");
    EXPECT_EQ(ReadWholeFile(mPath), "older");
    for (const auto& entry : std::filesystem::directory_iterator(ScratchFolder()))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".vorsk-")) << entry.path();
}

TEST_F(ProtocolSearchTest, FullDatabaseEndsTheSearchAndNothingElse)
{
    AskDatabase("pragma max_page_count = 100");
    AddCapture(QuietCapture());
    const std::uint32_t index = AddAnalyzerOfFrames(mApi, CountingFrames(20'000));

    const Query query = Search("0x41");
    ASSERT_TRUE(Eventually([&] { return !query->GetStatus().mFailure.empty(); }));
    EXPECT_FALSE(query->GetStatus().mIsComplete);
    EXPECT_FALSE(query->GetStatus().mIsIndexComplete);

    // With room again, a new run is searched in full.
    AskDatabase("pragma max_page_count = 1000000");
    mApi.StartAnalyzerAt(index, 0);
    EXPECT_EQ(Finished(Search("0x41"))->GetStatus().mMatchCount, 78u);
}

TEST_F(ProtocolSearchTest, CaptureIsIndexedAsItIsDecodedUnlessTheSearchIsOff)
{
    const std::uint32_t index = AddAnalyzer("Async Serial", {0});
    const CaptureSettings settings = DemoSettings(DeviceType::Vorsk, 1'000'000, 50'000);
    mApi.UpdateAnalyzerChannels({0}, settings.mDeviceId.mDeviceId);
    CaptureDemo(settings);

    const Query query = Finished(Search(""));
    std::uint64_t first = 0, end = 0;
    ASSERT_TRUE(mApi.GetAnalyzerFramesInRange(index, 0, INT64_MAX, first, end));
    EXPECT_EQ(query->GetStatus().mMatchCount, end);

    Settings::GetInstance().SetEnableProtocolSearch(false);
    CaptureDemo(settings);
    EXPECT_EQ(Search(""), nullptr);
}

} // namespace
