// A session file whose load this test program's own allocator refuses memory.

#include "BoostWrittenFiles.h"
#include "SessionFileFixture.h"

#include "acquisition/storage/MemoryGuard.h"

#include "core/files/FileNeedsMemoryError.h"
#include "core/files/SessionFile.h"
#include "support/core/RefusedAllocation.h"
#include "support/platform/ScratchFolder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <sstream>
#include <utility>
#include <vector>

namespace {

class LoadOutOfMemoryTest : public SessionFileFixture {
protected:
    ~LoadOutOfMemoryTest() override { WithdrawRefusal(); }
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

} // namespace
