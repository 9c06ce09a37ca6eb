#include "support/end_to_end/VirtualDesktop.h"
#include "support/platform/ScratchFolder.h"
#include "support/platform/WithoutPrivileges.h"

#include <QCoreApplication>
#include <QProcess>
#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

using testing::HasSubstr;
using testing::Not;

namespace {

namespace fs = std::filesystem;

// Only a fault takes this long.
constexpr int kPatienceMilliseconds = 120'000;

// A data folder that the user cannot write or make, as a start with sudo, a read-only copy or a service account
// without a home leaves it.
struct Unwritable {
    const char* mName;
    // Made, then taken from the user (given to another user, or made read-only where the tests cannot), in this order.
    std::vector<const char*> mTakenFolders;
    // The home, or none to keep the tests' own one.
    const char* mHome;
    // XDG_DATA_HOME, or none to leave it unset.
    const char* mDataHome;
    // What the program says it could not make or write.
    const char* mFailedPath;
    // The folder that it offers to give back to the user with chown, if any.
    const char* mGivenBack;
};

// Paths are relative to a folder of the test's own.
const Unwritable kCases[] = {
    {"the whole data folder",
     {"data/Brelix LLC/Vorsk/Errors", "data/Brelix LLC/Vorsk/Databases", "data/Brelix LLC/Vorsk"},
     nullptr,
     "data",
     "data/Brelix LLC/Vorsk/Databases/SearchDB.db.lock",
     "data/Brelix LLC/Vorsk"},
    {"only Databases",
     {"data/Brelix LLC/Vorsk/Databases"},
     nullptr,
     "data",
     "data/Brelix LLC/Vorsk/Databases/SearchDB.db.lock",
     "data/Brelix LLC/Vorsk"},
    {"a data folder in which the folder cannot be made", {"data"}, nullptr, "data", "data/Brelix LLC", nullptr},
    {"a data folder of another user's", {"other"}, nullptr, "other", "other/Brelix LLC", nullptr},
    {"a home that is not there",
     {"closed"},
     "closed/nonexistent",
     nullptr,
     "closed/nonexistent/.local/share/Brelix LLC",
     nullptr},
    {"a home of another user's", {"home"}, "home", nullptr, "home/.local/share/Brelix LLC", nullptr},
};

// The real program, bound by the permissions of files even when the tests run as root.
class ProgramOnUnwritableFolder {
public:
    ProgramOnUnwritableFolder(const Unwritable& unwritable, QProcessEnvironment environment)
        : mFolder(ScratchFolder() / unwritable.mName)
    {
        for (const char* folder : unwritable.mTakenFolders)
            fs::create_directories(mFolder / folder);
        for (const char* folder : unwritable.mTakenFolders) {
            const fs::path path = mFolder / folder;
            constexpr uid_t kAnotherUser = 65534;
            if (geteuid() != 0 || chown(path.c_str(), kAnotherUser, kAnotherUser) != 0) {
                fs::permissions(path, fs::perms::owner_read | fs::perms::owner_exec);
                mReadOnly.push_back(path);
            }
        }
        if (unwritable.mHome)
            environment.insert("HOME", QString::fromStdString(mFolder / unwritable.mHome));
        if (unwritable.mDataHome)
            environment.insert("XDG_DATA_HOME", QString::fromStdString(mFolder / unwritable.mDataHome));
        else
            environment.remove("XDG_DATA_HOME");
        mProcess.setProcessEnvironment(environment);
        // With no report folder yet, a report would land here.
        mProcess.setWorkingDirectory(QString::fromStdString(mFolder));
        mProcess.setChildProcessModifier(GiveUpPrivilegesForGood);
        mProcess.start(QCoreApplication::applicationDirPath() + "/vorsk", {});
        mProcess.waitForStarted(kPatienceMilliseconds);
    }

    ~ProgramOnUnwritableFolder()
    {
        mProcess.kill();
        mProcess.waitForFinished(-1);
        for (const fs::path& folder : mReadOnly)
            fs::permissions(folder, fs::perms::owner_all);
    }

    std::string Path(const char* relative) const { return '"' + (mFolder / relative).string() + '"'; }

    std::vector<fs::path> Reports() const
    {
        std::vector<fs::path> reports;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(mFolder)) {
            if (entry.path().extension() == ".txt" || entry.path().extension() == ".dmp")
                reports.push_back(entry.path());
        }
        return reports;
    }

    QProcess mProcess;

private:
    const fs::path mFolder;
    std::vector<fs::path> mReadOnly;
};

// Not a fault of the program: it says what it could not write and why, where nobody can answer a box, and ends. It
// offers chown only for its own folders, never for a home or anything above it.
TEST(UnwritableDataFolder, AnOffScreenStartEndsSayingWhichFolderAndWhyWithoutAReport)
{
    for (const Unwritable& unwritable : kCases) {
        SCOPED_TRACE(unwritable.mName);
        ProgramOnUnwritableFolder program(unwritable, QProcessEnvironment::systemEnvironment());
        ASSERT_TRUE(program.mProcess.waitForFinished(kPatienceMilliseconds));
        const std::string log = program.mProcess.readAllStandardOutput().toStdString();
        const std::string console = program.mProcess.readAllStandardError().toStdString();

        EXPECT_EQ(program.mProcess.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.mProcess.exitCode(), 1) << log;
        const std::string reason = program.Path(unwritable.mFailedPath) + " (Permission denied)";
        EXPECT_THAT(console, HasSubstr(reason));
        EXPECT_THAT(console, HasSubstr("XDG_DATA_HOME"));
        EXPECT_THAT(log, HasSubstr(reason));
        if (unwritable.mGivenBack)
            EXPECT_THAT(console,
                        HasSubstr("\n    sudo chown -R \"$USER\" " + program.Path(unwritable.mGivenBack) + '\n'));
        else
            EXPECT_THAT(console, Not(HasSubstr("chown")));
        EXPECT_THAT(program.Reports(), testing::IsEmpty());
    }
}

TEST(UnwritableDataFolder, AStartOnADisplayShowsTheReasonInABox)
{
    const VirtualDesktop desktop;
    ProgramOnUnwritableFolder program(kCases[1], desktop.GetEnvironment());
    desktop.WaitForActiveWindow("^Vorsk cannot start$");
    EXPECT_EQ(program.mProcess.state(), QProcess::Running);

    desktop.Xdotool({"key", "Return"});
    ASSERT_TRUE(program.mProcess.waitForFinished(kPatienceMilliseconds));
    EXPECT_EQ(program.mProcess.exitCode(), 1);
    EXPECT_THAT(program.mProcess.readAllStandardError().toStdString(), HasSubstr("(Permission denied)"));
    EXPECT_THAT(program.Reports(), testing::IsEmpty());
}

} // namespace
