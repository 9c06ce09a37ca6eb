#include "foundation/Environment.h"

#include "support/platform/ScratchFolder.h"

#include <gmock/gmock.h>

namespace {

namespace fs = std::filesystem;

class EnvironmentTest : public testing::Test {
protected:
    void MakeFolders(std::initializer_list<const char*> names) const
    {
        for (const char* name : names)
            fs::create_directories(mRoot / name);
    }

    std::unique_ptr<Environment> MakeEnvironment() const
    {
        return std::make_unique<Environment>(QDir(mRoot / "build/bin"), QDir(mRoot / "data"));
    }

    const fs::path mRoot = ScratchFolder();
};

} // namespace

TEST_F(EnvironmentTest, AnInstallationMakesThePerUserFolders)
{
    MakeFolders({"build/bin/Analyzers"});
    const auto environment = MakeEnvironment();

    const fs::path saved = mRoot / "data/Brelix LLC/Vorsk";
    EXPECT_THAT(FileNamesIn(saved), testing::ElementsAre("Databases", "Errors"));
    EXPECT_EQ(environment->GetSavedDataPath().filesystemPath(), saved);
    EXPECT_EQ(environment->GetSystemErrorsPath().filesystemPath(), saved / "Errors");
    EXPECT_EQ(environment->GetAnalyzerPath().filesystemPath(), mRoot / "build/bin/Analyzers");
}

TEST_F(EnvironmentTest, ADevelopmentTreeNeedsItsFoldersTwoLevelsUp)
{
    MakeFolders({"build/bin", "Settings", "Errors", "Analyzers"});
    EXPECT_EXIT((fs::current_path(mRoot), MakeEnvironment()), testing::ExitedWithCode(1), "Debug Path Failed");

    MakeFolders({"Databases"});
    const auto environment = MakeEnvironment();
    EXPECT_EQ(environment->GetSavedDataPath().filesystemPath(), mRoot / "Settings");
    EXPECT_EQ(environment->GetAnalyzerPath().filesystemPath(), mRoot / "Analyzers");
    EXPECT_EQ(environment->GetSearchDBPath().filesystemFilePath(), mRoot / "Databases/SearchDB.db");
    EXPECT_FALSE(fs::exists(mRoot / "data"));
}

TEST_F(EnvironmentTest, EachRunningCopyEmptiesOnlyItsOwnSearchDatabase)
{
    MakeFolders({"build/bin/Analyzers"});
    auto first = MakeEnvironment();
    const fs::path database = first->GetSearchDBPath().filesystemFilePath();
    WriteWholeFile(database, "in use");

    EXPECT_EQ(first->GetSearchDBPath().filesystemFilePath(), database);
    EXPECT_EQ(MakeEnvironment()->GetSearchDBPath().filesystemFilePath(), database.parent_path() / "SearchDB-2.db");
    EXPECT_EQ(ReadWholeFile(database), "in use");

    first.reset();
    EXPECT_EQ(MakeEnvironment()->GetSearchDBPath().filesystemFilePath(), database);
    EXPECT_EQ(fs::file_size(database), 0u);
}

TEST_F(EnvironmentTest, AFolderOrFileThatCannotBeMadeIsAnErrorThatNamesItAndTheSystemsReason)
{
    MakeFolders({"build/bin/Analyzers", "data/Brelix LLC/Vorsk/Databases/SearchDB.db.lock"});
    const auto environment = MakeEnvironment();
    const fs::path lock = mRoot / "data/Brelix LLC/Vorsk/Databases/SearchDB.db.lock";
    EXPECT_THAT([&] { environment->GetSearchDBPath(); }, testing::ThrowsMessage<DataFolderError>(testing::HasSubstr(
                                                             '"' + lock.string() + "\" (Is a directory)")));

    MakeFolders({"other"});
    WriteWholeFile(mRoot / "other/Brelix LLC", "");
    const fs::path folder = mRoot / "other/Brelix LLC";
    EXPECT_THAT(
        [&] { Environment(QDir(mRoot / "build/bin"), QDir(mRoot / "other")); },
        testing::ThrowsMessage<DataFolderError>(testing::HasSubstr('"' + folder.string() + "\" (Not a directory)")));
}
