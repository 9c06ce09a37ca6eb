#include "core/files/SessionFileSave.h"
#include "SessionFileFixture.h"
#include "core/files/FileStreams.h"
#include "foundation/ThreadStart.h"
#include "support/platform/ScratchFolder.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ostream>
#include <thread>

namespace {

using State = SessionFileSave::State;

class SessionFileSaveTest : public SessionFileFixture {};

// Deterministic: the stop comes from the writing itself, halfway through.
TEST(ReplaceFileTest, AStopMidwayKeepsTheEarlierFileAndCountsOnlyWhatWasWritten)
{
    const std::string path = ScratchFolder() / "file";
    WriteWholeFile(path, "earlier");
    std::stop_source stop;
    std::atomic<std::uint64_t> written = 0;
    const auto writeHalfThenStop = [&](std::ostream& stream) {
        stream.write("first", 5);
        stream.flush();
        stop.request_stop();
        stream.write("second", 6);
        stream.flush();
    };
    EXPECT_THROW(ReplaceFile(path, writeHalfThenStop, {.mStop = stop.get_token(), .mWrittenBytes = &written}),
                 FileWriteCancelled);
    EXPECT_EQ(written, 5u);
    EXPECT_EQ(ReadWholeFile(path), "earlier");
    EXPECT_THAT(FileNamesIn(ScratchFolder()), testing::ElementsAre("file"));
}

TEST_F(SessionFileSaveTest, ASaveOnItsOwnThreadWritesWhatAWaitedSaveWrites)
{
    AddFurnishedSession();
    const std::string waited = Save();
    std::filesystem::remove(Path());

    const std::unique_ptr<SessionFileSave> save = mApi.StartSaveFile(Path(), mClient);
    EXPECT_EQ(save->Wait(), State::Succeeded);
    EXPECT_EQ(save->GetProgress(), 1.0);
    EXPECT_EQ(ReadWholeFile(Path()), waited);
}

// A pipe whose reader never reads takes a page and then nothing: the save waits there, its progress short of the end,
// until it is cancelled.
TEST_F(SessionFileSaveTest, ASaveToAPipeThatTakesNothingEndsWhenCancelled)
{
    AddFurnishedSession({.mSampleCount = 3'000'000, .mSignals = {PeriodicSignal(5, 5, 500'000), {}, {}}});
    const std::string pipe = ScratchFolder() / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    fcntl(reader, F_SETPIPE_SZ, 4096);

    const std::unique_ptr<SessionFileSave> save = mApi.StartSaveFile(pipe, mClient);
    while (save->GetProgress() == 0.0)
        std::this_thread::yield();
    EXPECT_LT(save->GetProgress(), 1.0);
    EXPECT_EQ(save->GetState(), State::Running);
    save->Cancel();
    EXPECT_EQ(save->Wait(), State::Cancelled);
    EXPECT_EQ(save->GetProgress(), 1.0);
    close(reader);
}

TEST_F(SessionFileSaveTest, AJobWhoseThreadIsRefusedFailsWithTheReason)
{
    AddFurnishedSession();
    const ThreadStartRefusal refusal;
    const std::unique_ptr<SessionFileSave> save = mApi.StartSaveFile(Path(), mClient);
    EXPECT_EQ(save->Wait(), State::Failed);
    EXPECT_THAT(save->GetError(), testing::HasSubstr("SessionFileSave"));
    EXPECT_FALSE(std::filesystem::exists(Path()));
}

} // namespace
