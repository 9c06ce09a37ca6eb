// A session file whose load this test program's own allocator refuses memory.

#include "BoostWrittenFiles.h"
#include "SessionFileFixture.h"

#include "acquisition/storage/MemoryGuard.h"

#include "core/files/FileNeedsMemoryError.h"
#include "core/files/SessionFile.h"
#include "support/core/RefusedAllocation.h"
#include "support/platform/MemoryGroup.h"
#include "support/platform/ScratchFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <sstream>
#include <utility>
#include <vector>

namespace {

// What is made long: a text, which takes its length in memory, or a list, whose items may take far more memory than
// their bytes in the file.
enum class Long { kSettingsText, kAnalyzerNames };

class LoadOutOfMemoryTest : public SessionFileFixture {
protected:
    ~LoadOutOfMemoryTest() override { WithdrawRefusal(); }

    // The furnished session's file with one record made long. What it is made of lies in a hole of the file, which
    // takes no room on the disk and reads as zeros: a text of zeros, or a list of empty names, one byte each.
    std::uint64_t WriteWithLong(Long record)
    {
        constexpr std::uint64_t kLength = std::uint64_t{1200} << 20;
        SessionFileContent content = FurnishedContent();
        const std::string marker = "stands where the long record goes";
        (record == Long::kSettingsText ? content.mAnalyzers.mSettingsTexts : content.mAnalyzers.mNames).at(0) = marker;
        std::ostringstream stream;
        WriteSessionFile(stream, std::move(content));
        const std::string bytes = stream.str();

        // A number is its count of bytes, then those bytes, least significant first. The marker's length goes before
        // it, and before that the list's count of one and its item version.
        const std::string length = {1, static_cast<char>(marker.size())};
        const std::string lengthInAList = std::string{1, 1, 0} + length;
        const std::string& replaced = record == Long::kSettingsText ? length : lengthInAList;
        const std::size_t at = bytes.find(replaced + marker);
        EXPECT_NE(at, std::string::npos) << "the file is not laid out as this test expects";
        // A text's length has 64 bits, a list's count 32.
        const std::size_t lengthBytes = record == Long::kSettingsText ? 8 : 4;
        std::string head = bytes.substr(0, at);
        head += static_cast<char>(lengthBytes);
        for (std::size_t byte = 0; byte < lengthBytes; ++byte)
            head += static_cast<char>(kLength >> (8 * byte));
        if (record == Long::kAnalyzerNames)
            head += '\0'; // the item version
        const std::string tail = bytes.substr(at + replaced.size() + marker.size());

        std::filesystem::remove(Path());
        const int file = open(Path().c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        EXPECT_EQ(pwrite(file, head.data(), head.size(), 0), static_cast<ssize_t>(head.size()));
        const auto tailAt = static_cast<off_t>(head.size() + kLength);
        EXPECT_EQ(pwrite(file, tail.data(), tail.size(), tailAt), static_cast<ssize_t>(tail.size()));
        close(file);
        return std::filesystem::file_size(Path());
    }

    void ExpectRefusedForWantOfMemory(std::uint64_t fileBytes)
    {
        const std::uint32_t active = mApi.GetActiveSessionId();
        try {
            mApi.LoadFile(Path(), mCapture, mClient);
            ADD_FAILURE() << "the load did not say that the memory ran short";
        } catch (const FileNeedsMemoryError& error) {
            EXPECT_EQ(error.mNeededBytes, fileBytes);
        }
        EXPECT_EQ(mApi.GetActiveSessionId(), active);
    }
};

TEST_F(LoadOutOfMemoryTest, EveryFormatRefusedMemorySaysSoWithTheFilesNeedAndLeavesNoSession)
{
    // Long enough that its samples fill many whole chunks.
    HandMadeCapture capture = SmallCapture();
    capture.mSignals[0] = RandomSignal(46, 1, 100, 20'000'000);
    AddFurnishedSession(capture);
    const std::string current = Save();
    std::istringstream stream(current);
    const SessionFileContent content = ReadSessionFile(stream, true);
    const std::pair<const char*, std::string> files[] = {{"current binary", current},
                                                         {"older binary", WriteOlderLayout(content, 9)},
                                                         {"oldest binary", WriteOlderLayout(content, 1)},
                                                         {"XML", WriteXmlFormat(content, XmlForm::Late)}};

    const std::string thread = CurrentThreadName();
    // Each lives to the end: the analyzers' threads allocate meanwhile, and may still read one that was just met.
    std::vector<Refusal> refusals(std::size(files), Refusal{thread.c_str(), 16 << 10});
    std::uint32_t nextId = mApi.GetActiveSessionId() + 1;
    for (std::size_t i = 0; i < std::size(files); ++i) {
        const auto& [format, bytes] = files[i];
        SCOPED_TRACE(format);
        std::filesystem::remove(Path());
        WriteWholeFile(Path(), bytes);
        const std::uint32_t active = mApi.GetActiveSessionId();

        RefuseAllocation(refusals[i]);
        try {
            mApi.LoadFile(Path(), mCapture, mClient);
            ADD_FAILURE() << "the load did not say that the memory ran short";
        } catch (const FileNeedsMemoryError& error) {
            EXPECT_EQ(error.mNeededBytes, bytes.size());
            EXPECT_GT(error.mTakeableBytes, 0u);
        }
        EXPECT_FALSE(IsRefusalPending());
        EXPECT_EQ(mApi.GetActiveSessionId(), active);

        // Nothing of the refused load stands in the way, nor took its id.
        EXPECT_EQ(mApi.LoadFile(Path(), mCapture, mClient), nextId++);
    }
}

// The text of an XML file is read whole before its samples, and a long capture's text may not fit where its samples
// would. Here the guard refuses it through the process's address space limit.
TEST_F(LoadOutOfMemoryTest, TheTextOfAnXmlFileIsTakenThroughTheMemoryGuard)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's allocator ends the program when the system refuses it memory";
#endif
    AddFurnishedSession();
    std::istringstream stream(Save());
    std::string xml = WriteXmlFormat(ReadSessionFile(stream, true), XmlForm::Late);
    // What follows the archive is never read as XML.
    xml.append(std::size_t{64} << 20, ' ');
    std::filesystem::remove(Path());
    WriteWholeFile(Path(), xml);

    rlimit original{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &original), 0);
    const std::string status = ReadWholeFile("/proc/self/status");
    const std::uint64_t inUse = std::stoull(status.substr(status.find("VmSize:") + 7)) * 1024;
    rlimit tight = original;
    tight.rlim_cur = inUse + MemoryGuard::kReserveBytes + (16 << 20);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    std::uint64_t needed = 0;
    try {
        mApi.LoadFile(Path(), mCapture, mClient);
    } catch (const FileNeedsMemoryError& error) {
        needed = error.mNeededBytes;
    }
    ASSERT_EQ(setrlimit(RLIMIT_AS, &original), 0);
    EXPECT_EQ(needed, xml.size());

    EXPECT_EQ(mApi.LoadFile(Path(), mCapture, mClient), 2u);
}

constexpr std::pair<Long, const char*> kLongRecords[] = {
    {Long::kSettingsText, "a settings text"},
    {Long::kAnalyzerNames, "a list of analyzer names"},
};

TEST_F(LoadOutOfMemoryTest, ALongTextOrListThatTheAllocatorRefusesSaysSo)
{
    const std::string thread = CurrentThreadName();
    std::vector<Refusal> refusals(std::size(kLongRecords), Refusal{thread.c_str(), 16 << 10});
    for (std::size_t i = 0; i < std::size(kLongRecords); ++i) {
        SCOPED_TRACE(kLongRecords[i].second);
        const std::uint64_t fileBytes = WriteWithLong(kLongRecords[i].first);
        RefuseAllocation(refusals[i]);
        ExpectRefusedForWantOfMemory(fileBytes);
        EXPECT_FALSE(IsRefusalPending());
    }
}

// The system ends a process whose group is full without refusing it anything, so only the guard's look at the group
// can end the load first.
TEST_F(LoadOutOfMemoryTest, ATextOrListLongerThanTheMemoryGroupHasRoomForIsRefusedThroughTheGuard)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's own memory would count against the group's limit";
#endif
    MemoryGroup group(std::uint64_t{800} << 20);
    if (!group.Exists())
        GTEST_SKIP() << "the system lets this test make no memory control group";
    for (const auto& [record, what] : kLongRecords) {
        SCOPED_TRACE(what);
        const std::uint64_t fileBytes = WriteWithLong(record);
        ASSERT_TRUE(group.JoinThisProcess());
        ExpectRefusedForWantOfMemory(fileBytes);
    }
}

} // namespace
