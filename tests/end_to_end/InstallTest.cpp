#include "foundation/settings/Settings.h"
#include "support/analyzers/Plugins.h"
#include "support/end_to_end/AutomationClient.h"
#include "support/end_to_end/RunningProgram.h"
#include "support/platform/ScratchFolder.h"

#include <QDir>
#include <QProcess>
#include <gmock/gmock.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

class InstallTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QProcess::execute(CMAKE_PROGRAM, {"--install", BUILD_FOLDER, "--prefix", mPrefix}), 0);
        ASSERT_TRUE(mScratch.mkpath("plugins"));
        Settings::GetInstance().SetDeveloperAnalyzerFolder(mScratch.filePath("plugins").toStdString());
    }

    const QDir mScratch{ScratchFolder()};
    const QString mPrefix = mScratch.filePath("prefix");
};

// Each matrix of a MATLAB Level 4 file of the sample export, by name.
std::map<std::string, std::vector<double>> ReadMatrices(const std::string& bytes)
{
    std::map<std::string, std::vector<double>> matrices;
    for (std::size_t at = 0; at + 20 <= bytes.size();) {
        std::int32_t header[5];
        std::memcpy(header, bytes.data() + at, sizeof header);
        at += sizeof header;
        const std::string name(bytes.data() + at, static_cast<std::size_t>(header[4]) - 1);
        at += static_cast<std::size_t>(header[4]);
        std::vector<double>& values = matrices[name];
        values.resize(static_cast<std::size_t>(header[1]) * static_cast<std::size_t>(header[2]));
        std::memcpy(values.data(), bytes.data() + at, values.size() * sizeof(double));
        at += values.size() * sizeof(double);
    }
    return matrices;
}

// The widths of the high pulses that begin and end inside the capture, from the runs of one channel.
std::vector<std::uint64_t> HighPulses(const std::vector<double>& runs, bool startsHigh)
{
    std::vector<std::uint64_t> widths;
    for (std::size_t run = startsHigh ? 2 : 1; run + 1 < runs.size(); run += 2)
        widths.push_back(static_cast<std::uint64_t>(runs[run]));
    return widths;
}

// The last column of every row below the heading.
std::vector<std::uint64_t> LastColumn(const std::string& csv)
{
    std::vector<std::uint64_t> values;
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line))
        values.push_back(std::stoull(line.substr(line.rfind(',') + 1)));
    return values;
}

TEST_F(InstallTest, TheProgramRunsFromItsPrefixAndLoadsAnAnalyzerBuiltWithThePkgConfigFile)
{
    for (const char* file :
         {"share/applications/vorsk.desktop", "share/icons/hicolor/128x128/apps/vorsk.png",
          "lib/udev/rules.d/60-vorsk.rules", "lib/vorsk/Guide/index.html", "share/doc/vorsk/analyzers.md",
          "share/doc/vorsk/automation.md", "share/doc/vorsk/file-formats.md"})
        EXPECT_TRUE(QDir(mPrefix).exists(file)) << file;

    QProcess pkgConfig;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PKG_CONFIG_PATH", mPrefix + "/lib/pkgconfig");
    pkgConfig.setProcessEnvironment(environment);
    pkgConfig.start("pkg-config", {"--cflags", "--libs", "vorsk-sdk"});
    ASSERT_TRUE(pkgConfig.waitForFinished(-1));
    ASSERT_EQ(pkgConfig.exitCode(), 0) << pkgConfig.readAllStandardError().toStdString();
    const QStringList flags = QString(pkgConfig.readAllStandardOutput()).simplified().split(' ');

    // An author's own warnings stay clean of the installed headers.
    std::ofstream everyHeader(mScratch.filePath("EveryHeader.cpp").toStdString());
    for (const QString& header : QDir(mPrefix + "/include/vorsk").entryList({"*.h"}, QDir::Files))
        everyHeader << "#include <vorsk/" << header.toStdString() << ">\n";
    everyHeader.close();
    const QStringList strict = QStringList{"-fsyntax-only",      "-Wall",   "-Wextra",
                                           "-Wnon-virtual-dtor", "-Werror", mScratch.filePath("EveryHeader.cpp")} +
                               flags;
    EXPECT_EQ(QProcess::execute(COMPILER_PROGRAM, strict), 0) << strict.join(' ').toStdString();

    const QStringList arguments = QStringList{"-shared", "-fPIC", TEST_PLUGIN_FOLDER "/EdgeCounter.cpp", "-o",
                                              mScratch.filePath("plugins/Outside.dll")} +
                                  flags;
    ASSERT_EQ(QProcess::execute(COMPILER_PROGRAM, arguments), 0) << arguments.join(' ').toStdString();

    Settings::GetInstance().SetSavedAnalyzers(
        {{.mPluginName = "Async Serial", .mSettingsText = "data=0@1;rate=115200;", .mClientName = ""},
         {.mPluginName = "Edge Counter", .mSettingsText = "input=1@1;", .mClientName = ""}});
    const RunningProgram program({}, mPrefix + "/bin/vorsk");
    AutomationClient client(program.GetPort());
    ASSERT_EQ(client.Ask("SET_CAPTURE_SECONDS,0.01"), "ACK");
    ASSERT_EQ(client.Ask("CAPTURE"), "ACK");
    EXPECT_EQ(client.Ask("GET_ANALYZERS"), "Async Serial, 1\nEdge Counter, 2\nACK");
}

// As a plug-in author does it: with the installed guide's example and nothing of the source tree.
TEST_F(InstallTest, TheInstalledExampleBuildsWithTheCMakePackageAloneAndMeasuresEveryPulse)
{
    const QString docs = mPrefix + "/share/doc/vorsk";
    const std::string example = ReadWholeFile((docs + "/examples/PulseWidth/PulseAnalyzer.cpp").toStdString());
    ASSERT_FALSE(example.empty());
    EXPECT_THAT(ReadWholeFile((docs + "/analyzers.md").toStdString()), testing::HasSubstr(example));

    const QString build = mScratch.filePath("example");
    ASSERT_EQ(
        QProcess::execute(CMAKE_PROGRAM, {"-S", docs + "/examples/PulseWidth", "-B", build, "-G", "Ninja",
                                          "-DCMAKE_PREFIX_PATH=" + mPrefix, "-DCMAKE_CXX_COMPILER=" COMPILER_PROGRAM}),
        0);
    ASSERT_EQ(QProcess::execute(CMAKE_PROGRAM, {"--build", build}), 0);
    EXPECT_THAT(ReadWholeFile((build + "/CMakeCache.txt").toStdString()),
                testing::HasSubstr("CMAKE_BUILD_TYPE:STRING=Release"))
        << "optimised when no build type is given";
    ASSERT_TRUE(QFile::copy(build + "/PulseWidth.dll", mScratch.filePath("plugins/PulseWidth.dll")));

    Settings::GetInstance().SetSavedAnalyzers(
        {{.mPluginName = "Pulse Width", .mSettingsText = "input=1@1;", .mClientName = ""}});
    const RunningProgram program({}, mPrefix + "/bin/vorsk");
    AutomationClient client(program.GetPort());
    const std::string folder = ScratchFolder();
    ASSERT_EQ(client.Ask("SET_CAPTURE_SECONDS,0.01"), "ACK");
    ASSERT_EQ(client.Ask("CAPTURE"), "ACK");
    ASSERT_EQ(client.Ask("GET_ANALYZERS"), "Pulse Width, 1\nACK");
    ASSERT_EQ(client.Ask("EXPORT_ANALYZER,1," + folder + "/pulses.csv"), "ACK");
    ASSERT_EQ(client.Ask("EXPORT_ALL_MATLAB," + folder + "/samples"), "ACK");

    const auto matrices = ReadMatrices(ReadWholeFile(folder + "/samples.mat"));
    const std::vector<double>& indexes = matrices.at("digital_channel_indexes");
    const auto position = std::ranges::find(indexes, 1.0) - indexes.begin();
    ASSERT_LT(position, std::ssize(indexes));
    const bool startsHigh = matrices.at("digital_channel_initial_bitstates").at(position) != 0;
    const std::vector<std::uint64_t> expected = HighPulses(matrices.at("digital_channel_1"), startsHigh);
    EXPECT_GT(expected.size(), 10U);
    EXPECT_EQ(LastColumn(ReadWholeFile(folder + "/pulses.csv")), expected);
}

} // namespace
