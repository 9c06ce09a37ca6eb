#include "foundation/Environment.h"
#include "foundation/settings/Settings.h"
#include "support/end_to_end/AutomationClient.h"
#include "support/end_to_end/RunningProgram.h"
#include "support/platform/ScratchFolder.h"

#include <QDeadlineTimer>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Has the program repeat a command that saves `file`, and halts it again and again until it is caught with less than
// half written, under whatever name in that folder. It stays halted there until RunningProgram kills it.
bool HaltWhileWriting(const RunningProgram& program, const std::string& command, const std::filesystem::path& file)
{
    const int id = program.GetProcessId();
    const std::filesystem::path folder = std::filesystem::canonical(file).parent_path();
    const auto isUnfinished = [&folder, half = file_size(file) / 2](const std::filesystem::path& open) {
        return open.parent_path() == folder && is_regular_file(open) && file_size(open) < half;
    };

    AutomationClient client(program.GetPort());
    for (const QDeadlineTimer patience(120s); !patience.hasExpired();) {
        client.Send(command + '\0');
        std::this_thread::sleep_for(1ms);
        siginfo_t halted;
        if (kill(id, SIGSTOP) != 0 || waitid(P_PID, static_cast<id_t>(id), &halted, WSTOPPED) != 0)
            return false;
        if (std::ranges::any_of(program.GetOpenFiles(), isUnfinished))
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
        ASSERT_TRUE(HaltWhileWriting(program, "SAVE_TO_FILE," + path, path));
    }

    // Loading saves the settings, for the folder's sake.
    const std::string settingsPath = Environment::Instance().GetSavedDataPath().filePath("settings.xml").toStdString();
    {
        const RunningProgram program;
        ASSERT_EQ(AutomationClient(program.GetPort()).Ask("LOAD_FROM_FILE," + path), "ACK");
        ASSERT_TRUE(HaltWhileWriting(program, "LOAD_FROM_FILE," + folder.string(), settingsPath));
    }
    Settings::DeleteInstance();
    EXPECT_EQ(Settings::GetInstance().GetDisplayBase(), DisplayBase::Binary);
    EXPECT_EQ(Settings::GetInstance().GetRunCount(), 1u);
}
