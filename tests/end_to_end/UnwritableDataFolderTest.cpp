#include "support/end_to_end/VirtualDesktop.h"
#include "support/platform/ScratchFolder.h"
#include "support/platform/WithoutPrivileges.h"

#include <QCoreApplication>
#include <QProcess>
#include <gmock/gmock.h>

#include <filesystem>
#include <vector>

using testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

// Only a fault takes this long.
constexpr int kPatienceMilliseconds = 120'000;

// A data folder that the user cannot write, as a start with sudo or a read-only copy leaves it.
struct Unwritable {
    const char* mName;
    // Made, then made read-only, in this order; relative to the folder that holds "Brelix LLC".
    std::vector<const char*> mReadOnlyFolders;
    // What the program says it could not make or write.
    const char* mFailedPath;
};

const Unwritable kCases[] = {
    {"the whole data folder",
     {"Brelix LLC/Vorsk/Errors", "Brelix LLC/Vorsk/Databases", "Brelix LLC/Vorsk"},
     "Brelix LLC/Vorsk/Databases/SearchDB.db.lock"},
    {"only Databases", {"Brelix LLC/Vorsk/Databases"}, "Brelix LLC/Vorsk/Databases/SearchDB.db.lock"},
    {"a home in which the folder cannot be made", {""}, "Brelix LLC"},
};

// The real program, bound by the permissions of files even when the tests run as root.
class ProgramOnUnwritableFolder {
public:
    ProgramOnUnwritableFolder(const Unwritable& unwritable, QProcessEnvironment environment)
        : mFolder(ScratchFolder() / unwritable.mName), mData(mFolder / "data")
    {
        for (const char* folder : unwritable.mReadOnlyFolders)
            fs::create_directories(mData / folder);
        for (const char* folder : unwritable.mReadOnlyFolders) {
            fs::permissions(mData / folder, fs::perms::owner_read | fs::perms::owner_exec);
            mReadOnly.push_back(mData / folder);
        }
        environment.insert("XDG_DATA_HOME", QString::fromStdString(mData));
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

    std::string Path(const char* relative) const { return '"' + (mData / relative).string() + '"'; }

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
    const fs::path mData;
    std::vector<fs::path> mReadOnly;
};

// Not a fault of the program: it says what it could not write and why, where nobody can answer a box, and ends.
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
        EXPECT_THAT(console, HasSubstr("writable"));
        EXPECT_THAT(log, HasSubstr(reason));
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
