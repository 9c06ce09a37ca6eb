// A session file whose load this test program's own allocator refuses memory.

#include "BoostWrittenFiles.h"
#include "SessionFileFixture.h"

#include "core/files/FileNeedsMemoryError.h"
#include "core/files/SessionFile.h"
#include "support/core/RefusedAllocation.h"
#include "support/platform/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <utility>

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
    std::uint32_t nextId = mApi.GetActiveSessionId() + 1;
    for (const auto& [format, bytes] : files) {
        SCOPED_TRACE(format);
        std::filesystem::remove(Path());
        WriteWholeFile(Path(), bytes);
        const std::uint32_t active = mApi.GetActiveSessionId();

        Refusal refusal{thread.c_str(), 16 << 10};
        RefuseAllocation(refusal);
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

} // namespace
