#include "ui/analysis/analyzers/ExportFileTypes.h"

#include <gtest/gtest.h>

namespace {

const std::vector<ExportFileTypes::FileType> kTypes = {{"Text", "txt"}, {"Log", "log"}, {"Table", "csv"}};

TEST(ExportFileTypes, TheRememberedTypeComesFirstAndTheOthersKeepTheirOrder)
{
    const ExportFileTypes types(kTypes, {"Table", "csv"});
    EXPECT_EQ(types.GetFilter().toStdString(), "Table(*.csv);;Text(*.txt);;Log(*.log)");
    EXPECT_EQ(types.GetProposedName().toStdString(), "untitled.csv");

    EXPECT_EQ(ExportFileTypes(kTypes, {"Renamed since", "csv"}).GetProposedName().toStdString(), "untitled.txt");
}

TEST(ExportFileTypes, TheNameDecidesTheTypeAndOtherwiseTheFilter)
{
    const struct {
        const char* mTyped;
        const char* mFilter;
        const char* mPath;
        const char* mExtension;
    } cases[] = {
        {"a.TXT", "Table(*.csv)", "a.TXT", "txt"},
        {"a", "Table(*.csv)", "a.csv", "csv"},
        {"a.dat", "Log(*.log)", "a.dat.log", "log"},
        {"a", "", "a.txt", "txt"},
        // A stream keeps its name, which is all of it.
        {"/dev/stdout", "Log(*.log)", "/dev/stdout", "log"},
        {"/dev/null", "", "/dev/null", "txt"},
    };
    for (const auto& expected : cases) {
        const ExportFileTypes::Choice choice = ExportFileTypes(kTypes, {}).Choose(expected.mTyped, expected.mFilter);
        EXPECT_EQ(choice.mPath.toStdString(), expected.mPath);
        EXPECT_EQ(choice.mType.second, expected.mExtension) << expected.mPath;
    }
}

TEST(ExportFileTypes, WithoutTypesAnyNameIsTakenAsItIs)
{
    const ExportFileTypes types({}, {});
    EXPECT_EQ(types.GetProposedName().toStdString(), "untitled");
    EXPECT_EQ(types.Choose("a", "").mPath.toStdString(), "a");
}

} // namespace
