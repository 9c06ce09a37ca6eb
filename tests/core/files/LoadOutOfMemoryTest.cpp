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

class LoadOutOfMemoryTest : public SessionFileFixture {
protected:
    ~LoadOutOfMemoryTest() override { WithdrawRefusal(); }

    // The furnished session's file with the settings text of its analyzer grown to `length` bytes. The text lies in a
    // hole of the file, which takes no room on the disk and reads as zeros.
    std::uint64_t WriteWithLongSettingsText(std::uint64_t length)
    {
        AddFurnishedSession();
        SessionFileContent content = FurnishedContent();
        const std::string marker = "settings text to be made long";
        content.mAnalyzers.mSettingsTexts.at(0) = marker;
        std::ostringstream stream;
        WriteSessionFile(stream, std::move(content));
        const std::string bytes = stream.str();
        // A length is its count of bytes, then those bytes, least significant first.
        const std::size_t text = bytes.find(marker);
        const std::string before = bytes.substr(0, text - 2);
        const std::string after = bytes.substr(text + marker.size());
        std::string lengthBytes(1, static_cast<char>(sizeof length));
        for (std::size_t byte = 0; byte < sizeof length; ++byte)
            lengthBytes += static_cast<char>(length >> (8 * byte));

        std::filesystem::remove(Path());
        const int file = open(Path().c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        const std::string head = before + lengthBytes;
        EXPECT_EQ(pwrite(file, head.data(), head.size(), 0), static_cast<ssize_t>(head.size()));
        const auto tail = static_cast<off_t>(head.size() + length);
        EXPECT_EQ(pwrite(file, after.data(), after.size(), tail), static_cast<ssize_t>(after.size()));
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

TEST_F(LoadOutOfMemoryTest, ALongSettingsTextThatTheAllocatorRefusesSaysSo)
{
    const std::uint64_t fileBytes = WriteWithLongSettingsText(std::uint64_t{1200} << 20);
    Refusal refusal{CurrentThreadName().c_str(), 16 << 10};
    RefuseAllocation(refusal);
    ExpectRefusedForWantOfMemory(fileBytes);
    EXPECT_FALSE(IsRefusalPending());
}

// The system ends a process whose group is full without refusing it anything, so only the guard's look at the group
// can end the load first.
TEST_F(LoadOutOfMemoryTest, ASettingsTextLongerThanTheMemoryGroupHasRoomForIsRefusedThroughTheGuard)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's own memory would count against the group's limit";
#endif
    const std::uint64_t fileBytes = WriteWithLongSettingsText(std::uint64_t{1200} << 20);
    MemoryGroup group(std::uint64_t{800} << 20);
    if (!group.Exists())
        GTEST_SKIP() << "the system lets this test make no memory control group";
    ASSERT_TRUE(group.JoinThisProcess());
    ExpectRefusedForWantOfMemory(fileBytes);
}

} // namespace
