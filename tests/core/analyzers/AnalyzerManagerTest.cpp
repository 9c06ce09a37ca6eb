#include "core/analyzers/AnalyzerManager.h"

#include "core/analyzers/AnalyzerSetup.h"
#include "core/analyzers/PluginCalls.h"
#include "core/analyzers/PluginPreload.h"

#include "foundation/Environment.h"
#include "foundation/VorskDebug.h"
#include "foundation/debug/RecentLines.h"
#include "support/analyzers/Plugins.h"
#include "support/platform/ScratchFolder.h"

#include <vorsk/Analyzer.h>

#include <gmock/gmock.h>

#include <csignal>
#include <dlfcn.h>
#include <fstream>
#include <ranges>

namespace {

namespace fs = std::filesystem;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

class AnalyzerManagerTest : public testing::Test {
protected:
    AnalyzerManagerTest()
    {
        fs::create_directory(mInstalled);
        fs::create_directory(mDeveloper);
    }

    static fs::path Plugin(const char* file)
    {
        return Environment::Instance().GetAnalyzerPath().filesystemAbsolutePath() / file;
    }

    // A true library that is no plug-in.
    static fs::path OtherLibrary()
    {
        Dl_info library;
        dladdr(reinterpret_cast<void*>(&std::terminate), &library);
        return library.dli_fname;
    }

    AnalyzerManager Scan(const fs::path& developerFolder)
    {
        return {mInstalled, developerFolder, [this](const std::string& text) { mWarnings.push_back(text); }};
    }

    static std::string RecentLog()
    {
        std::string log;
        RecentLines::Instance().Take([&](std::string_view line) { log.append(line).append("\n"); });
        return log;
    }

    // Those that name an analyzer file.
    static std::vector<std::string> FileLinesLogged()
    {
        std::vector<std::string> lines;
        RecentLines::Instance().Take([&](std::string_view line) {
            if (line.find("nalyzer file") != line.npos)
                lines.emplace_back(line);
        });
        return lines;
    }

    const fs::path mInstalled = ScratchFolder() / "installed";
    const fs::path mDeveloper = ScratchFolder() / "100%s developer";
    std::vector<std::string> mWarnings;
};

TEST_F(AnalyzerManagerTest, LoadsOnlyVisibleFilesWithTheExactSuffix)
{
    fs::create_symlink(Plugin("Spi.dll"), mInstalled / "a.b.dll");
    for (const char* passedOver : {"B.DLL", "c.so", ".hidden.dll", "dll"})
        fs::create_symlink(Plugin("I2c.dll"), mInstalled / passedOver);
    fs::create_directory(mInstalled / "folder.dll");
    std::ofstream(mInstalled / "broken.dll") << "no library";
    fs::create_symlink(Plugin("I2c.dll"), mDeveloper / "I2c.dll");

    for (const fs::path& unusable : {fs::path(), fs::relative(mDeveloper), mDeveloper / "missing"})
        EXPECT_THAT(Scan(unusable).GetAnalyzerNames(), ElementsAre("SPI")) << unusable;
    EXPECT_THAT(mWarnings, IsEmpty());
}

TEST_F(AnalyzerManagerTest, WarnsTheDeveloperAndLetsTheirPluginReplaceTheInstalledOne)
{
    fs::create_symlink(Plugin("Spi.dll"), mInstalled / "Spi.dll");
    std::ofstream(mDeveloper / "a.dll") << "no library";
    fs::create_symlink(OtherLibrary(), mDeveloper / "b.dll");
    fs::copy_file(Plugin("Spi.dll"), mDeveloper / "c.dll");
    fs::create_symlink(ProbePlugin("GetAnalyzerName"), mDeveloper / "d.dll");
    FileLinesLogged();

    const AnalyzerManager manager = Scan(mDeveloper);
    EXPECT_THAT(manager.GetAnalyzerNames(), ElementsAre("SPI", "SPI"));
    const std::string folder = mDeveloper.string();
    EXPECT_THAT(mWarnings,
                ElementsAre(StartsWith("Unable to 'LoadLibrary' on dll \n\n" + folder + "/a.dll\n\n" + folder),
                            "Unable to find 'CreateAnalyzer' in dll \n\n" + folder + "/b.dll\n\n",
                            "Unable to call 'GetAnalyzerName' in dll \n\n" + folder +
                                "/d.dll\n\nprobe fault in GetAnalyzerName"));
    EXPECT_THAT(FileLinesLogged(), Contains(HasSubstr("Analyzer file " + folder + "/c.dll replaces the \"SPI\" of " +
                                                      (mInstalled / "Spi.dll").string())));

    Dl_info origin;
    ASSERT_NE(dladdr(manager.Create("SPI")->Name(), &origin), 0);
    EXPECT_EQ(origin.dli_fname, mDeveloper / "c.dll");
}

TEST_F(AnalyzerManagerTest, LogsWhyAFileIsSkippedThoughOnlyTheDeveloperIsWarned)
{
    std::ofstream(mInstalled / "a.dll") << "no library";
    fs::create_symlink(OtherLibrary(), mInstalled / "b.dll");
    fs::create_symlink(ProbePlugin("GetAnalyzerName"), mInstalled / "c.dll");
    fs::create_symlink(Plugin("Spi.dll"), mInstalled / "D.Dll");
    FileLinesLogged();

    EXPECT_THAT(Scan({}).GetAnalyzerNames(), IsEmpty());
    EXPECT_THAT(FileLinesLogged(),
                ElementsAre(HasSubstr("Analyzer file name: D.Dll, suffix: Dll"),
                            HasSubstr("Analyzer file D.Dll is skipped: a plug-in's name must end in \".dll\", in "
                                      "lower case"),
                            HasSubstr("Analyzer file name: a.dll, suffix: dll"),
                            HasSubstr("Analyzer file a.dll is skipped: " + (mInstalled / "a.dll").string() +
                                      ": file too short"),
                            HasSubstr("Analyzer file name: b.dll, suffix: dll"),
                            HasSubstr("Analyzer file b.dll is skipped: it has no 'CreateAnalyzer'"),
                            HasSubstr("Analyzer file name: c.dll, suffix: dll"),
                            HasSubstr("Analyzer file c.dll is skipped: its 'GetAnalyzerName' failed: probe fault in "
                                      "GetAnalyzerName")));
    EXPECT_THAT(mWarnings, IsEmpty());
}

// The stand-in keeps the saved settings, so that the analyzer is still there once the plug-in is mended.
TEST_F(AnalyzerManagerTest, APluginThatMakesNoAnalyzerGetsAStandInThatNamesItsFileAndKeepsItsSettings)
{
    for (const auto& [fault, reason] : {std::pair{"CreateAnalyzer", "probe fault in CreateAnalyzer"},
                                        {"CreateAnalyzerNull", "Its 'CreateAnalyzer' gave no analyzer."}}) {
        SCOPED_TRACE(fault);
        const fs::path file = mDeveloper / (std::string(fault) + ".dll");
        fs::create_symlink(ProbePlugin(fault), file);
        const std::string name = "Probe " + std::string(fault);
        RecentLog();

        const AnalyzerManager manager = Scan(mDeveloper);
        const std::shared_ptr<Analyzer> standIn = manager.Create(name);
        EXPECT_STREQ(standIn->Name(), name.c_str());
        EXPECT_EQ(AnalyzerManager::CreationFailureOf(*standIn),
                  "Its plug-in " + file.string() + " failed to make it: " + reason);
        EXPECT_THAT(RecentLog(), HasSubstr("Analyzer failure in \"" + name + "\" (" + file.string() + "): " + reason));

        AnalyzerSetup{"input=3@1;number=5;", false, DisplayBase::Binary}.ApplyTo(*standIn);
        const std::shared_ptr<Analyzer> clone = manager.CloneAnalyzer(standIn);
        const AnalyzerSetup copied = AnalyzerSetup::Of(*clone);
        EXPECT_EQ(copied.mSettingsText, "input=3@1;number=5;");
        EXPECT_FALSE(copied.mUseSystemDisplayBase);
        EXPECT_EQ(copied.mDisplayBase, DisplayBase::Binary);
        EXPECT_EQ(AnalyzerManager::CreationFailureOf(*clone), AnalyzerManager::CreationFailureOf(*standIn));
        EXPECT_EQ(MinimumSampleRateOf(*clone), 0U);
        fs::remove(file);
    }
}

using AnalyzerManagerDeathTest = AnalyzerManagerTest;

// Such a plug-in ends the start. The last lines logged, as the crash report gives them, name it and nothing after it.
TEST_F(AnalyzerManagerDeathTest, APluginThatCrashesWhileThePreloadLoadsItIsTheLastFileNamed)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const fs::path reports = ScratchFolder() / "reports";
    const auto start = [&] {
        fs::create_directory(reports);
        fs::create_symlink(Plugin("Spi.dll"), mInstalled / "a.dll");
        fs::create_symlink(PluginThatCrashesWhileLoaded(), mInstalled / "b.dll");
        fs::create_symlink(Plugin("I2c.dll"), mInstalled / "c.dll");
        VorskDebug::SetReportPath(reports);
        VorskDebug::InstallCrashFilter();
        FileLinesLogged();
        const PluginPreload preload(mInstalled);
        Scan({});
    };
    EXPECT_EXIT(start(), testing::KilledBySignal(SIGSEGV), "");

    const std::vector<std::string> files = FileNamesIn(reports);
    const auto report = std::ranges::find_if(files, [](const std::string& name) { return name.ends_with(".txt"); });
    ASSERT_NE(report, files.end());
    const std::string text = ReadWholeFile(reports / *report);
    const std::string heading = "Most recent messages: \r\n\r\n";
    ASSERT_NE(text.find(heading), text.npos) << text;
    std::vector<std::string> recent;
    for (const auto line : std::views::split(text.substr(text.find(heading) + heading.size()), std::string("\r\n")))
        if (!line.empty())
            recent.emplace_back(line.begin(), line.end());
    EXPECT_THAT(recent, ElementsAre(StartsWith("Preloading analyzer file: a.dll"),
                                    StartsWith("Preloading analyzer file: b.dll")));
}

// A copy is a library of its own, which nothing else in the process has loaded.
TEST_F(AnalyzerManagerTest, APreloadLeavesLoadedOnlyWhatTheManagerKeeps)
{
    const fs::path copy = mInstalled / "Spi.dll";
    fs::copy_file(Plugin("Spi.dll"), copy);
    std::ofstream(mInstalled / "broken.dll") << "no library";
    const auto isLoaded = [&copy] {
        void* library = dlopen(copy.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (library)
            dlclose(library);
        return library != nullptr;
    };

    {
        const PluginPreload preload(mInstalled);
    }
    EXPECT_FALSE(isLoaded());

    {
        const PluginPreload preload(mInstalled);
        EXPECT_THAT(Scan({}).GetAnalyzerNames(), ElementsAre("SPI"));
    }
    EXPECT_TRUE(isLoaded());
    EXPECT_THAT(mWarnings, IsEmpty());
}

} // namespace
