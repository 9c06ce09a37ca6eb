#include "core/export/DataExport.h"

#include "core/export/ExportOutput.h"
#include "core/export/ExportSource.h"
#include "core/export/ExportTimeline.h"
#include "core/export/ExportWriters.h"
#include "core/session/ServerSession.h"
#include "core/session/Session.h"
#include "foundation/NumberText.h"
#include "foundation/ThreadStart.h"
#include "foundation/settings/DataExportSettings.h"
#include "support/core/CoreFixture.h"
#include "support/foundation/DecimalCommaLocale.h"
#include "support/platform/Eventually.h"
#include "support/platform/FullFileSystem.h"
#include "support/platform/ScratchFolder.h"

#include <gtest/gtest.h>
#include <sys/statvfs.h>

namespace {

using namespace std::string_literals;
using State = DataExport::State;

template <class Number>
std::string Bytes(std::initializer_list<Number> numbers)
{
    return {reinterpret_cast<const char*>(numbers.begin()), numbers.size() * sizeof(Number)};
}

std::string Matrix(const std::string& name, std::initializer_list<double> rows)
{
    return Bytes<std::int32_t>({0, std::int32_t(rows.size()), 1, 0, std::int32_t(name.size() + 1)}) + name + '\0' +
           Bytes(rows);
}

class DataExportTest : public testing::Test {
protected:
    // Exports channels 5, 2, 0 and 1, in that order, from sample 0 to 5:
    //
    //     sample   0 1 2 3 4 5 6      The trigger is at sample 2.
    //     ch 5     0 1 1 1 1 0 0
    //     ch 2     1 1 1 1 1 1 1
    //     ch 0     1 1 1 0 0 0 0
    //     ch 1     0 1 1 0 0 0 0
    DataExportTest()
    {
        Open(
            {.mSampleCount = 7, .mSignals = {{1, {3}}, {0, {1, 3}}, {1, {}}, {}, {}, {0, {1, 5}}}, .mTriggerSample = 2},
            {5, 2, 0, 1});
        mSettings.mEndingSampleInclusive = 5;
        mSession->SetChannelSettings(mCore.Ch(5), {.mLabel = "$a, b"});
        mSession->SetChannelSettings(mCore.Ch(2), {.mLabel = "µ\tc"});
    }

    void Open(const HandMadeCapture& capture, const std::vector<std::uint32_t>& channelIndexes)
    {
        mCore.AddCapture(capture);
        mSession = mCore.MakeClientSession();
        mSettings = {.mChannelsToExport = {},
                     .mEndingSampleInclusive = capture.mSampleCount,
                     .mFileName = ScratchFolder() / "out"};
        for (const std::uint32_t index : channelIndexes)
            mSettings.mChannelsToExport.push_back(mCore.Ch(index));
    }

    std::unique_ptr<DataExport> Start()
    {
        return std::make_unique<DataExport>(mSettings, *mSession, *mCore.mApi.ActiveSession(), mFillPlan);
    }

    std::string Export()
    {
        const auto job = Start();
        EXPECT_EQ(job->Wait(), State::Succeeded) << job->GetError();
        EXPECT_EQ(job->GetProgress(), 1.0);
        return ReadWholeFile(mSettings.mFileName);
    }

    std::string Failure()
    {
        const auto job = Start();
        EXPECT_EQ(job->Wait(), State::Failed);
        EXPECT_EQ(job->GetProgress(), 1.0);
        return job->GetError();
    }

    void UseBareNumbers()
    {
        mSettings.mCsvIncludeHeaders = CsvHeaders::LeaveOut;
        mSettings.mCsvTimestampType = CsvTimestamp::SampleNumber;
        mSettings.mCsvOutputMode = CsvOutputMode::SingleNumber;
    }

    CoreFixture mCore;
    std::shared_ptr<Session> mSession;
    DataExportSettings mSettings;
    // Binary records of each sample are filled in parallel, however many processors the machine has.
    SliceFillPlan mFillPlan{.mWorkerCount = 3};
};

} // namespace

TEST_F(DataExportTest, CsvWithEachOption)
{
    const DecimalCommaLocale locale;
    EXPECT_EQ(Export(), "Time[s], $a b, µ c, Channel 0, Channel 1\r\n"
                        "-0.000002000000000, 0, 1, 1, 0\r\n"
                        "-0.000001000000000, 1, 1, 1, 1\r\n"
                        "0.000001000000000, 1, 1, 0, 0\r\n");

    mSettings.mCsvDelimiterType = CsvDelimiter::Tab;
    mSettings.mCsvTimestampType = CsvTimestamp::SampleNumber;
    EXPECT_EQ(Export(),
              "Sample\t$a b\tµ c\tChannel 0\tChannel 1\r\n-2\t0\t1\t1\t0\r\n-1\t1\t1\t1\t1\r\n1\t1\t1\t0\t0\r\n");

    mSettings.mCsvDelimiterType = CsvDelimiter::Comma;
    mSettings.mCsvOutputMode = CsvOutputMode::SingleNumber;
    EXPECT_EQ(Export(), "Sample, Data[Hex]\r\n-2, 6\r\n-1, F\r\n1, 3\r\n");
    mSettings.mCsvDisplayBase = DisplayBase::Binary;
    EXPECT_EQ(Export(), "Sample, Data[binary]\r\n-2, 0110\r\n-1, 1111\r\n1, 0011\r\n");
    mSettings.mCsvDisplayBase = DisplayBase::Decimal;
    EXPECT_EQ(Export(), "Sample, Data[Decimal]\r\n-2, 6\r\n-1, 15\r\n1, 3\r\n");

    mSettings.mCsvIncludeHeaders = CsvHeaders::LeaveOut;
    mSettings.mCsvDensity = CsvDensity::RowPerSample;
    EXPECT_EQ(Export(), "-2, 6\r\n-1, 15\r\n0, 15\r\n1, 3\r\n2, 3\r\n3, 3\r\n");
}

// So that readers of CSV get the label back; other labels are as they were.
TEST_F(DataExportTest, AHeadingQuotesALabelThatHoldsADoubleQuote)
{
    mSession->SetChannelSettings(mCore.Ch(0), {.mLabel = "\"quoted\" x"});
    mSession->SetChannelSettings(mCore.Ch(1), {.mLabel = "a\"b, c"});
    const auto heading = [this] {
        const std::string file = Export();
        return file.substr(0, file.find("\r\n"));
    };
    EXPECT_EQ(heading(), R"(Time[s], $a b, µ c, """quoted"" x", "a""b c")");
    mSettings.mCsvDelimiterType = CsvDelimiter::Tab;
    EXPECT_EQ(heading(), "Time[s]\t$a b\tµ c\t\"\"\"quoted\"\" x\"\t\"a\"\"b c\"");
}

// The closing time says how long the levels of the last change last.
TEST_F(DataExportTest, VcdCountsFromSampleZeroAndEndsAtTheEndOfTheRange)
{
    const std::string header = "$timescale 1 ns $end\r\n$scope module top $end\r\n"
                               "$var wire 1 ! a,_b $end\r\n$var wire 1 \" µ_c $end\r\n"
                               "$var wire 1 # Channel_0 $end\r\n$var wire 1 $ Channel_1 $end\r\n"
                               "$upscope $end\r\n$enddefinitions $end\r\n";
    const std::string toSample3 = "#0\r\n0!\r\n1\"\r\n1#\r\n0$\r\n#1000\r\n1!\r\n1$\r\n#3000\r\n0#\r\n0$\r\n";
    mSettings.mDataExportType = ExportFormat::Vcd;
    const std::tuple<std::uint64_t, std::uint64_t, std::string> cases[] = {
        {0, 5, toSample3 + "#5000\r\n"},
        {0, 7, toSample3 + "#5000\r\n0!\r\n#7000\r\n"},
        // The last sample holds a change.
        {4, 6, "#4000\r\n1!\r\n1\"\r\n0#\r\n0$\r\n#5000\r\n0!\r\n#6000\r\n"},
        {3, 3, ""},
    };
    for (const auto& [start, end, body] : cases) {
        mSettings.mStartingSampleInclusive = start;
        mSettings.mEndingSampleInclusive = end;
        EXPECT_EQ(Export(), header + body) << start << " to " << end;
    }
}

TEST_F(DataExportTest, BinaryWithEachOption)
{
    mSettings.mDataExportType = ExportFormat::Binary;
    EXPECT_EQ(Export(), "\x05\x27\x27\x24\x24\x24");
    mSettings.mBinaryBitShifting = BinaryBitShifting::ShiftRight;
    mSettings.mBinaryOutputWordSize = BinaryWordSize::Bits16;
    EXPECT_EQ(Export(), Bytes<std::uint16_t>({6, 15, 15, 3, 3, 3}));
    mSettings.mBinaryOutputWordSize = BinaryWordSize::Bits32;
    EXPECT_EQ(Export(), Bytes<std::uint32_t>({6, 15, 15, 3, 3, 3}));
    mSettings.mBinaryOutputWordSize = BinaryWordSize::Bits64;
    EXPECT_EQ(Export(), Bytes<std::uint64_t>({6, 15, 15, 3, 3, 3}));

    mSettings.mBinaryOutputMode = BinaryOutputMode::OnChange;
    EXPECT_EQ(Export(), Bytes<std::int64_t>({-2, 6, -1, 15, 1, 3}));
    mSettings.mBinaryOutputWordSize = BinaryWordSize::Bits8;
    mSettings.mStartingSampleInclusive = 1;
    EXPECT_EQ(Export(), "\xff\xff\xff\xff\xff\xff\xff\xff\x0f"s + "\x01\0\0\0\0\0\0\0\x03"s);
}

TEST_F(DataExportTest, MatlabNamesVectorsByListPosition)
{
    mSettings.mDataExportType = ExportFormat::Matlab;
    mSettings.mStartingSampleInclusive = 1;
    EXPECT_EQ(Export(), Matrix("digital_sample_rate_hz", {1e6}) + Matrix("num_samples_digital", {5}) +
                            Matrix("digital_channel_indexes", {5, 2, 0, 1}) +
                            Matrix("digital_channel_initial_bitstates", {1, 1, 1, 1}) +
                            Matrix("digital_channel_0", {4}) + Matrix("digital_channel_1", {4}) +
                            Matrix("digital_channel_2", {2, 2}) + Matrix("digital_channel_3", {2, 2}));
}

TEST_F(DataExportTest, ARangeIsOrderedAndMovedIntoTheData)
{
    Open({.mSampleCount = 104, .mSignals = {{0, {50, 102}}}, .mFirstSample = 100, .mTriggerSample = 100}, {0});
    UseBareNumbers();
    mSettings.mCsvDensity = CsvDensity::RowPerSample;
    const std::string whole = "0, 1\r\n1, 1\r\n2, 0\r\n3, 0\r\n4, 0\r\n";
    const std::tuple<std::uint64_t, std::uint64_t, std::string> cases[] = {
        {100, 104, whole}, {0, UINT64_MAX, whole},         {103, 101, "1, 1\r\n2, 0\r\n3, 0\r\n"},
        {102, 102, ""},    {500, 600, "3, 0\r\n4, 0\r\n"}, {5, 10, ""},
    };
    for (const auto& [start, end, rows] : cases) {
        mSettings.mStartingSampleInclusive = start;
        mSettings.mEndingSampleInclusive = end;
        EXPECT_EQ(Export(), rows) << start << " to " << end;
    }
}

TEST_F(DataExportTest, FilesOfManyBlocksMatchTheSignals)
{
    constexpr std::uint64_t kCount = 300'000;
    HandMadeCapture capture{.mSampleRateHz = 24'000'000, .mSampleCount = kCount, .mSignals = std::vector<Signal>(10)};
    capture.mSignals[1] = RandomSignal(1, 1, 9000, kCount);
    capture.mSignals[9] = RandomSignal(2, 1, 40, kCount / 2);
    Open(capture, {1, 9});

    std::string words, bytes, rows;
    int previous = -1;
    for (std::uint64_t sample = 0; sample <= kCount; ++sample) {
        const int low = capture.mSignals[1].LevelAt(std::min(sample, kCount - 1));
        const int high = capture.mSignals[9].LevelAt(std::min(sample, kCount - 1));
        const auto word = static_cast<std::uint16_t>(low << 1 | high << 9);
        words += Bytes({word});
        bytes += static_cast<char>(word);
        if (std::exchange(previous, word) != word)
            rows += FormatText("%.15f, %d, %d\r\n", static_cast<double>(sample) * (1.0 / 24e6), low, high);
    }

    mSettings.mCsvIncludeHeaders = CsvHeaders::LeaveOut;
    EXPECT_TRUE(Export() == rows);
    mSettings.mDataExportType = ExportFormat::Binary;
    EXPECT_TRUE(Export() == bytes);
    mSettings.mBinaryOutputWordSize = BinaryWordSize::Bits16;
    EXPECT_TRUE(Export() == words);
}

// Each sample's record is filled in bulk for a whole run, and in slices side by side, so runs that begin, end or lie
// beyond the pieces that the writer fills at once or the slices must give the same bytes as one record at a time.
TEST_F(DataExportTest, RecordsOfEachSampleMatchTheSignalsAcrossRunsOfAnyLength)
{
    constexpr std::uint64_t kCount = 700'000;
    const HandMadeCapture capture{
        .mSampleCount = kCount,
        .mSignals = {
            RandomSignal(3, 1, 5, kCount), RandomSignal(4, 3000, 20'000, kCount), {0, {4096, 8193, 600'000}}, {1, {}}}};
    Open(capture, {});
    mSettings.mDataExportType = ExportFormat::Binary;

    struct Case {
        std::vector<std::uint32_t> mChannels;
        std::uint64_t mStart;
        std::uint64_t mEnd;
        BinaryWordSize mWordSize;
        BinaryBitShifting mShifting;
        std::size_t mSliceBytes;
    };
    const Case cases[] = {
        // The last slice takes in the end, and a change falls on a slice's first sample.
        {{0, 1, 2, 3}, 0, kCount, BinaryWordSize::Bits8, BinaryBitShifting::OriginalPositions, 10'000},
        {{2, 1}, 4095, 600'001, BinaryWordSize::Bits16, BinaryBitShifting::ShiftRight, 8190},
        {{3, 2}, 5000, 650'000, BinaryWordSize::Bits8, BinaryBitShifting::OriginalPositions, 1 << 20},
        {{1, 0}, 123, 456'789, BinaryWordSize::Bits64, BinaryBitShifting::OriginalPositions, 1 << 20},
        // A slice of each sample, and a change at the end that the last record does not show.
        {{2}, 8191, 8194, BinaryWordSize::Bits32, BinaryBitShifting::ShiftRight, 4},
        {{2}, 8191, 8193, BinaryWordSize::Bits32, BinaryBitShifting::ShiftRight, 4},
    };
    for (const Case& test : cases) {
        mSettings.mChannelsToExport.clear();
        for (const std::uint32_t index : test.mChannels)
            mSettings.mChannelsToExport.push_back(mCore.Ch(index));
        mSettings.mStartingSampleInclusive = test.mStart;
        mSettings.mEndingSampleInclusive = test.mEnd;
        mSettings.mBinaryOutputWordSize = test.mWordSize;
        mSettings.mBinaryBitShifting = test.mShifting;

        const std::size_t wordSize = std::size_t{1} << static_cast<int>(test.mWordSize);
        std::string expected;
        for (std::uint64_t sample = test.mStart; sample <= test.mEnd; ++sample) {
            std::uint64_t word = 0;
            for (std::size_t position = 0; position < test.mChannels.size(); ++position) {
                const std::uint32_t index = test.mChannels[position];
                const int bit = test.mShifting == BinaryBitShifting::ShiftRight ? static_cast<int>(position)
                                                                                : static_cast<int>(index);
                // The last record carries the levels before a change at the end.
                const auto level =
                    static_cast<std::uint64_t>(capture.mSignals[index].LevelAt(std::min(sample, test.mEnd - 1)));
                word |= level << bit;
            }
            expected.append(reinterpret_cast<const char*>(&word), wordSize);
        }
        for (const unsigned workers : {0u, 3u}) {
            mFillPlan = {.mSliceBytes = test.mSliceBytes, .mWorkerCount = workers};
            EXPECT_TRUE(Export() == expected) << test.mStart << " to " << test.mEnd << " with " << workers;
        }
    }
}

TEST_F(DataExportTest, AnEndlessIdleRunOutlivesItsSessionAndCanBeCancelled)
{
    for (const ExportFormat format : {ExportFormat::Csv, ExportFormat::Binary}) {
        Open({.mSampleCount = std::uint64_t{1} << 50, .mSignals = {{}}}, {0});
        mSettings.mDataExportType = format;
        mSettings.mCsvDensity = CsvDensity::RowPerSample;
        mSettings.mFileName = "/dev/null";
        const auto job = Start();
        mCore.mApi.SetActiveSession(0);
        mCore.mApi.DeleteSession(std::exchange(mSession, nullptr)->GetSessionId());

        const double progress = job->GetProgress();
        ASSERT_TRUE(Eventually([&] { return job->GetProgress() > progress; }));
        job->Cancel();
        EXPECT_EQ(job->Wait(), State::Cancelled);
    }
}

TEST_F(DataExportTest, ACancelledExportLeavesTheEarlierFileAsItWas)
{
    Open({.mSampleCount = std::uint64_t{1} << 50, .mSignals = {{}}}, {0});
    mSettings.mCsvDensity = CsvDensity::RowPerSample;
    WriteWholeFile(mSettings.mFileName, "earlier");
    const auto job = Start();
    ASSERT_TRUE(Eventually([&] { return job->GetProgress() > 0; }));
    job->Cancel();
    EXPECT_EQ(job->Wait(), State::Cancelled);
    EXPECT_EQ(ReadWholeFile(mSettings.mFileName), "earlier");
    EXPECT_EQ(FileNamesIn(ScratchFolder()), std::vector<std::string>{"out"});
}

// Each format is larger than the room left, and binary sets its room aside first.
TEST_F(DataExportTest, AFullDiskLeavesTheEarlierFileAsItWasAndGivesTheRoomBack)
{
    const std::filesystem::path disk = ScratchFolder() / "disk";
    const FullFileSystem small(disk);
    if (!small.IsMounted())
        GTEST_SKIP() << "the small file system needs root";
    const auto freeBytes = [&disk] {
        struct statvfs status {};
        EXPECT_EQ(statvfs(disk.c_str(), &status), 0);
        return static_cast<std::uint64_t>(status.f_bfree) * status.f_frsize;
    };
    constexpr std::uint64_t kCount = 1 << 22;
    Open({.mSampleCount = kCount, .mSignals = {RandomSignal(5, 1, 30, kCount)}}, {0});
    mSettings.mFileName = disk / "out";
    const std::pair<ExportFormat, std::size_t> cases[] = {
        {ExportFormat::Matlab, 100'000}, {ExportFormat::Csv, 22'497}, {ExportFormat::Binary, 1}};
    for (const auto& [format, earlierSize] : cases) {
        SCOPED_TRACE(static_cast<int>(format));
        const std::string earlier(earlierSize, 'e');
        WriteWholeFile(mSettings.mFileName, earlier);
        const std::uint64_t room = freeBytes();
        mSettings.mDataExportType = format;
        EXPECT_EQ(Failure(), "No space left on device");
        EXPECT_TRUE(ReadWholeFile(mSettings.mFileName) == earlier);
        EXPECT_EQ(FileNamesIn(disk), std::vector<std::string>{"out"});
        EXPECT_EQ(freeBytes(), room);
    }
}

TEST_F(DataExportTest, SaysWhatFailed)
{
    WriteWholeFile(mSettings.mFileName, "earlier");
    const std::vector<Channel> channels = std::exchange(mSettings.mChannelsToExport, {});
    EXPECT_EQ(Failure(), "No channels selected to export");
    mSettings.mChannelsToExport = {mCore.Ch(7)};
    EXPECT_EQ(Failure(), "Channel 7 is not part of this capture.");
    EXPECT_EQ(ReadWholeFile(mSettings.mFileName), "earlier");

    mSettings.mChannelsToExport = channels;
    mSettings.mFileName = ScratchFolder() / "missing/out";
    EXPECT_EQ(Failure(), "No such file or directory");
    mSettings.mFileName = "/dev/full";
    EXPECT_EQ(Failure(), "No space left on device");

    // Fails while slices are being filled, which ends their fillers too.
    constexpr std::uint64_t kCount = 1 << 23;
    Open({.mSampleCount = kCount, .mSignals = {RandomSignal(5, 1, 30, kCount)}}, {0});
    mSettings.mDataExportType = ExportFormat::Binary;
    mSettings.mFileName = "/dev/full";
    EXPECT_EQ(Failure(), "No space left on device");
}

// Fillers are a help, not a need: without them the writer fills the slices itself.
TEST_F(DataExportTest, BinaryRecordsOfEachSampleNeedNoThreadToFillThem)
{
    mSettings.mDataExportType = ExportFormat::Binary;
    mFillPlan = {.mSliceBytes = 4, .mWorkerCount = 0};
    const std::string expected = Export();

    const ExportSource source(mSettings, *mSession, *mCore.mApi.ActiveSession());
    std::atomic<double> progress = 0;
    {
        const ThreadStartRefusal refusal;
        ExportOutput output(mSettings.mFileName, {}, progress);
        WriteBinary(mSettings, source, {.mSliceBytes = 4, .mWorkerCount = 3}, output);
        output.Close();
    }
    EXPECT_EQ(ReadWholeFile(mSettings.mFileName), expected);
    EXPECT_EQ(expected.size(), 6u);
}

TEST(ExportTimelineTest, ATimeThatMeansASampleGivesThatSample)
{
    const ExportTimeline timeline{
        .mFirstSample = 100, .mSampleCount = 3000, .mTriggerSample = 1000, .mSampleRateHz = 1'000'000};
    const std::pair<double, std::uint64_t> cases[] = {{0.000249, 1249},  {-0.000249, 751}, {0.0002499, 1249},
                                                      {-0.0002499, 751}, {1e300, 3000},    {-1e300, 100}};
    for (const auto& [seconds, sample] : cases)
        EXPECT_EQ(timeline.ToSample(seconds), sample) << seconds;

    // The end of a long capture, as the wizard shows it, is rounded up by more than 1e-14 s.
    const ExportTimeline longOne{.mSampleCount = 3'000'000'001, .mSampleRateHz = 24'000'000};
    const double shown = *ParseDouble(FormatText("%.15g", longOne.ToSeconds(longOne.mSampleCount)));
    EXPECT_TRUE(longOne.Holds(0, shown));
    EXPECT_EQ(longOne.ToSample(shown), longOne.mSampleCount);
    EXPECT_FALSE(longOne.Holds(0, longOne.ToSeconds(longOne.mSampleCount + 1)));
}
