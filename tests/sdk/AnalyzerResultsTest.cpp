#include "support/platform/ScratchFolder.h"
#include "support/sdk/AnalyzerRuns.h"
#include "support/sdk/ScriptedAnalyzer.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <future>
#include <random>
#include <thread>

namespace {

const Channel kMarked(1, 0);

Frame FrameAt(std::uint64_t sample, std::uint64_t value)
{
    return {.mFirstSample = sample, .mLastSample = sample + 1, .mValue = value};
}

} // namespace

TEST(AnalyzerResults, RangeQueriesAgreeWithAPlainScan)
{
    // The counts lie around the sizes of the search blocks and of a chunk, and the last takes several chunks.
    for (const std::size_t count : {0, 1, 15, 16, 17, 255, 256, 257, 32'768, 32'800, 250'000}) {
        std::mt19937_64 random(count);
        ScriptedResults results;
        std::vector<Frame> frames;
        Frame frame = FrameAt(20, 0);
        while (frames.size() < count) {
            frame.mFirstSample += random() % 4;
            frame.mLastSample = std::max(frame.mLastSample, frame.mFirstSample + random() % 6);
            frames.push_back(frame);
            results.AddFrame(frame);
            results.AddMarker(kMarked, frame.mFirstSample, MarkerType::Zero);
        }

        for (int query = 0; query < 200; ++query) {
            const std::int64_t start = static_cast<std::int64_t>(frame.mLastSample + 10 - random() % 200) -
                                       static_cast<std::int64_t>(query % 2 * (random() % frame.mLastSample));
            const std::int64_t end = start + 1 + static_cast<std::int64_t>(random() % 100);
            const auto countBelow = [&](std::uint64_t Frame::*sample, std::int64_t bound) -> std::uint64_t {
                return std::ranges::count_if(frames, [&](const Frame& f) { return std::cmp_less(f.*sample, bound); });
            };
            const auto expectRange = [&](bool found, std::pair<std::uint64_t, std::uint64_t> range, auto endSample) {
                const std::pair expected(countBelow(endSample, start), countBelow(&Frame::mFirstSample, end));
                ASSERT_EQ(found, expected.first < expected.second) << count << ": " << start << " to " << end;
                ASSERT_TRUE(!found || range == expected) << count << ": " << start << " to " << end;
            };

            std::uint64_t first = 0, second = 0;
            bool found = results.GetFramesInRange(start, end, first, second);
            expectRange(found, {first, second}, &Frame::mLastSample);
            found = results.GetMarkersInRange(kMarked, start, end, first, second);
            expectRange(found, {first, second}, &Frame::mFirstSample);
        }
    }
}

TEST(AnalyzerResults, RangeQueriesAreExactAtTheEdgesOfFramesAcrossLongPauses)
{
    std::mt19937_64 random(1);
    ScriptedResults results;
    std::vector<Frame> frames;
    for (std::uint64_t sample = 1000; frames.size() < 5120;
         sample += random() % (frames.size() % 700 ? 2000 : 1 << 28)) {
        const std::uint64_t length = random() % 1000;
        frames.push_back({.mFirstSample = sample, .mLastSample = frames.size() < 5118 ? sample += length : UINT64_MAX});
        results.AddFrame(frames.back());
    }

    for (int query = 0; query < 20'000; ++query) {
        const std::size_t index = random() % 5118;
        const std::uint64_t reach = query % 2 ? 1 : 300;
        const std::uint64_t start = frames[index].mLastSample + reach - random() % (2 * reach + 1);
        const std::uint64_t end =
            std::max(start + 1, frames[std::min<std::size_t>(index + random() % 600, 5119)].mFirstSample + reach -
                                    random() % (2 * reach + 1));
        std::uint64_t first = 0, second = 0;
        results.GetFramesInRange(static_cast<std::int64_t>(start), static_cast<std::int64_t>(end), first, second);
        ASSERT_EQ(first, std::ranges::lower_bound(frames, start, {}, &Frame::mLastSample) - frames.begin()) << start;
        ASSERT_EQ(second, std::ranges::lower_bound(frames, end, {}, &Frame::mFirstSample) - frames.begin()) << end;
    }
}

TEST(AnalyzerResults, RefusesEntriesOutOfOrder)
{
    ScriptedResults results;
    results.AddFrame({.mFirstSample = 10, .mLastSample = 20});
    results.AddMarker(kMarked, 1ull << 40, MarkerType::Zero);

    EXPECT_THROW(results.AddFrame({.mFirstSample = 9, .mLastSample = 30}), std::invalid_argument);
    EXPECT_THROW(results.AddFrame({.mFirstSample = 11, .mLastSample = 19}), std::invalid_argument);
    EXPECT_THROW(results.AddFrame({.mFirstSample = 40, .mLastSample = 30}), std::invalid_argument);
    EXPECT_THROW(results.AddMarker(kMarked, 5, MarkerType::Dot), std::invalid_argument);
    EXPECT_THROW(results.AddMarker(Channel(1, 2), 1ull << 41, MarkerType::Dot), std::invalid_argument);
    EXPECT_EQ(results.GetNumFrames(), 1u);
    EXPECT_EQ(MarkersOf(results, 0), (Markers{{1ull << 40, MarkerType::Zero}}));
}

TEST(AnalyzerResults, FindsChannelsByIndexAndAnswersBadQuestionsWithNothing)
{
    ScriptedResults results;
    results.AddFrame(FrameAt(0, 65));
    results.AddFrame({.mFirstSample = 5, .mLastSample = 6, .mFlags = 1});

    EXPECT_TRUE(results.DoBubblesAppearOnChannel(Channel(99, 5)));
    EXPECT_FALSE(results.DoBubblesAppearOnChannel(Channel()));
    EXPECT_TRUE(results.DoMarkersAppearOnChannel(Channel(99, 0)));
    EXPECT_FALSE(results.DoMarkersAppearOnChannel(Channel(1, 5)));
    EXPECT_EQ(BubbleOf(results, 0, 5), (Texts{"0x41", "0x41 on 5"}));
    EXPECT_EQ(results.BuildSearchData(0, DisplayBase::Decimal, 0), "65 on 2");
    EXPECT_EQ(results.BuildSearchData(0, DisplayBase::Ascii, 1, "> "), "> 'A' on 5");

    EXPECT_EQ(BubbleOf(results, 0, 3), Texts());
    EXPECT_EQ(BubbleOf(results, 1, 5), Texts()) << "the plug-in threw";
    EXPECT_EQ(BubbleOf(results, 2, 5), Texts());
    EXPECT_EQ(results.BuildSearchData(0, DisplayBase::Decimal, 2), "");
    EXPECT_EQ(results.BuildSearchData(1, DisplayBase::Decimal, 0), "");
    EXPECT_EQ(results.GetFrame(1'000'000).mLastSample, 0u);
    EXPECT_EQ(MarkersOf(results, 7), Markers());
}

TEST(AnalyzerResults, MakesTextsOnThreeThreadsWhileTheWorkerAppends)
{
    constexpr std::uint64_t kFrames = 70'000;
    const TestStore store = MakeFinishedStore({Signal()}, 10);
    std::promise<void> readersStarted;
    ScriptedAnalyzer analyzer([&](DecodeRun&, AnalyzerResults& results) {
        readersStarted.get_future().wait();
        for (std::uint64_t index = 0; index < kFrames; ++index)
            results.AddFrame(FrameAt(2 * index, index));
    });
    AnalyzerResults& results = StartRun(analyzer, store);

    const auto readNewestFrames = [&](const std::function<std::string(std::uint64_t)>& textOf) {
        for (std::uint64_t count = 0; count < kFrames; std::this_thread::yield()) {
            if ((count = results.GetNumFrames()) == 0)
                continue;
            std::uint64_t first = 0, second = 0;
            ASSERT_TRUE(results.GetFramesInRange(2 * count - 2, 2 * count, first, second));
            ASSERT_EQ(textOf(first), std::to_string((count - 1) % 256) + " on 2");
        }
    };
    const std::jthread bubbles(
        readNewestFrames, [&](std::uint64_t frame) { return BubbleOf(results, frame, 2, DisplayBase::Decimal).at(1); });
    const std::jthread search(
        readNewestFrames, [&](std::uint64_t frame) { return results.BuildSearchData(frame, DisplayBase::Decimal, 0); });
    results.StartExportThread(ScratchFolder() / "all.csv", DisplayBase::Decimal, 0);
    readersStarted.set_value();

    ASSERT_EQ(FinishExport(results), AnalyzerExportState::Succeeded);
    EXPECT_EQ(std::ranges::count(ReadWholeFile(ScratchFolder() / "all.csv"), '\n'), kFrames);
}

TEST(AnalyzerExport, WritesTimesFromTheTriggerAndQuotesFields)
{
    const TestStore store = MakeFinishedStore({Signal()}, 2000, {.mSampleRateHz = 1000, .mTriggerSample = 500});
    ScriptedAnalyzer analyzer([](DecodeRun&, AnalyzerResults& results) {
        results.AddFrame(FrameAt(250, 'a'));
        results.AddFrame(FrameAt(500, ','));
        results.AddFrame(FrameAt(1501, '"'));
    });
    EXPECT_EQ(ExportedText(RunToEnd(analyzer, store), DisplayBase::Ascii),
              "-0.250000000,'a'\n0.000000000,\"','\"\n1.001000000,\"'\"\"'\"\n");
}

TEST(AnalyzerExport, TellsAFailureFromSuccess)
{
    const TestStore store = MakeFinishedStore({Signal()}, 10);
    ScriptedAnalyzer analyzer([](DecodeRun&, AnalyzerResults& results) { results.AddFrame(FrameAt(1, 1)); });
    AnalyzerResults& results = RunToEnd(analyzer, store);
    EXPECT_EQ(results.GetExportState(), AnalyzerExportState::NotStarted);

    const auto errorOfExportTo = [&](const std::string& path) {
        results.StartExportThread(path, DisplayBase::Decimal, 0);
        const bool failed = FinishExport(results) == AnalyzerExportState::Failed;
        EXPECT_EQ(failed, !results.GetExportError().empty());
        return results.GetExportError();
    };
    EXPECT_THAT(errorOfExportTo(ScratchFolder() / "missing/out.csv"), testing::HasSubstr("No such file"));
    EXPECT_THAT(errorOfExportTo("/dev/full"), testing::HasSubstr("No space"));
    EXPECT_EQ(errorOfExportTo(ScratchFolder() / "out.csv"), "");

    results.AddFrame({.mFirstSample = 5, .mLastSample = 6, .mFlags = 1});
    EXPECT_EQ(errorOfExportTo(ScratchFolder() / "out.csv"), "indescribable");
    EXPECT_EQ(ReadWholeFile(ScratchFolder() / "out.csv"), "0.000001000,1\n") << "the earlier file stays";
}

TEST(AnalyzerExport, EndsWithoutAFileWhenCancelledOrWhenItsRunIsCutShort)
{
    const TestStore untriggered = MakeLiveStore(1, PackingType::BytePerSample);
    const std::string path = ScratchFolder() / "out.csv";
    auto analyzer = std::make_unique<ScriptedAnalyzer>([](DecodeRun&, AnalyzerResults&) {});
    const std::function<void(AnalyzerResults&)> endings[] = {
        [&](AnalyzerResults& results) { results.CancelExport(); },
        [&](AnalyzerResults&) { StartRun(*analyzer, untriggered); },
        [&](AnalyzerResults& results) {
            analyzer.reset();
            FinishExport(results);
        },
    };
    for (const auto& end : endings) {
        StartRun(*analyzer, untriggered);
        const auto results = analyzer->ShareResults();
        results->StartExportThread(path, DisplayBase::Decimal, 0);
        EXPECT_EQ(results->GetExportState(), AnalyzerExportState::Running);
        EXPECT_LT(results->GetProgress(), 1.0);

        end(*results);
        EXPECT_EQ(results->GetExportState(), AnalyzerExportState::Cancelled);
        EXPECT_EQ(results->GetProgress(), 1.0);
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}
