#include "foundation/Environment.h"
#include "foundation/settings/Settings.h"
#include "support/end_to_end/AutomationClient.h"
#include "support/end_to_end/RunningProgram.h"
#include "support/platform/ScratchFolder.h"

#include <QDeadlineTimer>
#include <gmock/gmock.h>

#include <sys/wait.h>

#include <csignal>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Whether the process has a file open in the folder of `target`, named or not, other than `target`, with fewer than
// `written` bytes in it.
bool WritesBeside(int id, const std::filesystem::path& target, std::uintmax_t written)
{
    for (const auto& link : std::filesystem::directory_iterator("/proc/" + std::to_string(id) + "/fd")) {
        // The link leads to the file itself, even to one without a name.
        std::error_code closedMeanwhile;
        const std::filesystem::path open = std::filesystem::read_symlink(link, closedMeanwhile);
        if (!closedMeanwhile && open.parent_path() == target.parent_path() && open != target &&
            is_regular_file(link, closedMeanwhile) && file_size(link, closedMeanwhile) < written)
            return true;
    }
    return false;
}

// Has the program repeat commands that save `file`, and halts it again and again until it is caught with fewer than
// `written` bytes in a file beside it. It stays halted there until RunningProgram kills it.
bool HaltWhileWriting(const RunningProgram& program, const std::vector<std::string>& commands,
                      const std::filesystem::path& file, std::uintmax_t written)
{
    const int id = program.GetProcessId();
    const std::filesystem::path target = std::filesystem::canonical(file);

    AutomationClient client(program.GetPort());
    std::size_t sent = 0;
    for (const QDeadlineTimer patience(120s); !patience.hasExpired();) {
        client.Send(commands[sent++ % commands.size()] + '\0');
        std::this_thread::sleep_for(1ms);
        siginfo_t halted;
        if (kill(id, SIGSTOP) != 0 || waitid(P_PID, static_cast<id_t>(id), &halted, WSTOPPED) != 0)
            return false;
        if (WritesBeside(id, target, written))
            return true;
        kill(id, SIGCONT);
    }
    return false;
}

} // namespace

TEST(KilledWhileSaving, TheEarlierFileAndTheSettingsStayReadable)
{
    const std::filesystem::path folder = ScratchFolder() / "captures";
    std::filesystem::create_directory(folder);
    const std::string path = folder / "precious.vorskdata";
    Settings::GetInstance().SetDisplayBase(DisplayBase::Binary);

    {
        const RunningProgram program;
        AutomationClient client(program.GetPort());
        ASSERT_EQ(client.Ask("SET_CAPTURE_SECONDS,0.2"), "ACK");
        ASSERT_EQ(client.Ask("CAPTURE_TO_FILE," + path), "ACK");
        ASSERT_TRUE(HaltWhileWriting(program, {"SAVE_TO_FILE," + path}, path, std::filesystem::file_size(path) / 2));
    }
    EXPECT_THAT(FileNamesIn(folder), testing::ElementsAre("precious.vorskdata")) << "nothing is left beside it";

    // Loading saves the settings when it is from another folder than the last time. They go out in one write,
    // so any moment before the rename will do.
    const std::string settingsPath = Environment::Instance().GetSavedDataPath().filePath("settings.xml").toStdString();
    {
        const RunningProgram program;
        ASSERT_EQ(AutomationClient(program.GetPort()).Ask("LOAD_FROM_FILE," + path), "ACK");
        ASSERT_TRUE(HaltWhileWriting(
            program, {"LOAD_FROM_FILE," + folder.string(), "LOAD_FROM_FILE," + ScratchFolder().string()}, settingsPath,
            UINTMAX_MAX));
    }
    Settings::DeleteInstance();
    EXPECT_EQ(Settings::GetInstance().GetDisplayBase(), DisplayBase::Binary);
    EXPECT_EQ(Settings::GetInstance().GetRunCount(), 1u);
}
