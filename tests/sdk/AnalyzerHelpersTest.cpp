#include <vorsk/AnalyzerHelpers.h>

#include "support/platform/ScratchFolder.h"

#include <gtest/gtest.h>

using namespace AnalyzerHelpers;

TEST(AnalyzerHelpers, FormatsValuesInAllFiveBases)
{
    const struct {
        std::uint64_t value;
        unsigned bits;
        const char* texts[kDisplayBaseCount];
    } cases[] = {
        {0x41, 8, {"0b01000001", "65", "0x41", "'A'", "'A' (0x41)"}},
        {0xEA, 5, {"0b01010", "10", "0x0A", "'\\n'", "'\\n' (0x0A)"}},
        {0xFF, 9, {"0b011111111", "255", "0x0FF", "'\\xFF'", "'\\xFF' (0x0FF)"}},
        {0x100, 9, {"0b100000000", "256", "0x100", "0x100", "0x100"}},
        {0, 1, {"0b0", "0", "0x0", "'\\0'", "'\\0' (0x0)"}},
    };
    for (const auto& [value, bits, texts] : cases) {
        for (int base = 0; base < kDisplayBaseCount; ++base)
            EXPECT_EQ(FormatValue(value, bits, static_cast<DisplayBase>(base)), texts[base]);
    }
    EXPECT_EQ(FormatValue(UINT64_MAX, 64, DisplayBase::Decimal), "18446744073709551615");
}

TEST(AnalyzerHelpers, GivesExactTimesFromTheTrigger)
{
    EXPECT_EQ(GetTimeString(500, 500, 24'000'000), "0.000000000");
    EXPECT_EQ(GetTimeString(499, 500, 24'000'000), "-0.000000042");
    EXPECT_EQ(GetTimeString(100'000'000'000'000'001, 0, 100'000'000), "1000000000.000000010");
    EXPECT_EQ(GetTimeString(3'999'999'999, 0, 4'000'000'000), "1.000000000");
}

TEST(AnalyzerHelpers, WritesFilesAndReportsFailures)
{
    const std::string path = ScratchFolder() / "notes.txt";
    for (const bool append : {false, false, true}) {
        const FileHandle file = StartFile(path, append);
        EXPECT_TRUE(AppendToFile(file, "line\n"));
        EXPECT_TRUE(EndFile(file));
    }
    EXPECT_EQ(ReadWholeFile(path), "line\nline\n");

    for (const std::filesystem::path& bad :
         {ScratchFolder() / "missing/notes.txt", std::filesystem::path("/dev/full")}) {
        const FileHandle file = StartFile(bad, false);
        AppendToFile(file, "line\n");
        EXPECT_FALSE(EndFile(file)) << bad;
    }
}
