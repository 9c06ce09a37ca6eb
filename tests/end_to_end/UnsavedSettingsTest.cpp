#include "foundation/settings/Settings.h"
#include "support/end_to_end/VirtualDesktop.h"
#include "support/platform/Eventually.h"
#include "support/platform/FullFileSystem.h"
#include "support/platform/ScratchFolder.h"

#include <QCoreApplication>
#include <QProcess>
#include <gmock/gmock.h>

#include <filesystem>

using testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

// The real program on a data folder whose settings cannot be saved, which is no reason to stop.
class ProgramWithUnsavedSettings {
public:
    ProgramWithUnsavedSettings(const fs::path& data, QProcessEnvironment environment)
        : mFolder(data.parent_path()), mSettings(data / "Brelix LLC/Vorsk/settings.xml")
    {
        environment.insert("XDG_DATA_HOME", QString::fromStdString(data));
        mProcess.setProcessEnvironment(environment);
        mProcess.setStandardOutputFile(QString::fromStdString(mFolder / "log"));
        mProcess.setStandardErrorFile(QString::fromStdString(mFolder / "console"));
        mProcess.start(QCoreApplication::applicationDirPath() + "/vorsk", {});
        mProcess.waitForStarted(-1);
    }

    ~ProgramWithUnsavedSettings()
    {
        mProcess.kill();
        mProcess.waitForFinished(-1);
    }

    // Once it has shown its first device and saved the settings again, which fails again.
    [[nodiscard]] bool IsRunningWithADevice()
    {
        const auto shows = [this] {
            const std::string log = Log();
            return log.find("First device connected.") != std::string::npos &&
                   log.find("Unable to save the settings to " + mSettings.string()) != std::string::npos;
        };
        return Eventually([&] { return shows() || mProcess.waitForFinished(1); }) && shows() &&
               mProcess.state() == QProcess::Running;
    }

    std::string Log() const { return ReadWholeFile(mFolder / "log"); }
    std::string Console() const { return ReadWholeFile(mFolder / "console"); }

    const fs::path mFolder;
    const fs::path mSettings;

private:
    QProcess mProcess;
};

void ExpectToldOnce(const ProgramWithUnsavedSettings& program, const std::string& reason)
{
    const std::string text = "save its settings to \"" + program.mSettings.string() + "\" (" + reason + ")";
    const std::string console = program.Console();
    EXPECT_THAT(console, HasSubstr(text));
    EXPECT_EQ(console.find(text), console.rfind(text)) << console;
    EXPECT_THAT(program.Log(), HasSubstr(text));
}

} // namespace

TEST(UnsavedSettings, ASettingsFileThatIsAFolderIsToldOnceAndTheProgramRunsOn)
{
    const fs::path data = ScratchFolder() / "folder/data";
    fs::create_directories(data / "Brelix LLC/Vorsk/settings.xml");
    ProgramWithUnsavedSettings program(data, QProcessEnvironment::systemEnvironment());
    ASSERT_TRUE(program.IsRunningWithADevice()) << program.Log();

    ExpectToldOnce(program, "Is a directory");
    EXPECT_TRUE(fs::is_directory(program.mSettings));
    EXPECT_TRUE(fs::is_empty(program.mSettings));
}

TEST(UnsavedSettings, AFullDiskIsToldOnceAndTheSettingsFileIsLeftAsItWas)
{
    const fs::path data = ScratchFolder() / "full/data";
    const FullFileSystem disk(data);
    if (!disk.IsMounted())
        GTEST_SKIP() << "the full file system needs root";
    fs::create_directories(data / "Brelix LLC/Vorsk/Databases");
    fs::create_directories(data / "Brelix LLC/Vorsk/Errors");
    Settings(data / "Brelix LLC/Vorsk/settings.xml").Load();
    disk.Fill();
    const std::string before = ReadWholeFile(data / "Brelix LLC/Vorsk/settings.xml");

    ProgramWithUnsavedSettings program(data, QProcessEnvironment::systemEnvironment());
    ASSERT_TRUE(program.IsRunningWithADevice()) << program.Log();

    ExpectToldOnce(program, "No space left on device");
    EXPECT_EQ(ReadWholeFile(program.mSettings), before);
}

// An unattended start must not wait for anybody: the window comes up with the notice in it, and no box takes the
// keyboard from it.
TEST(UnsavedSettings, OnADisplayTheWindowComesUpAndHasTheKeyboard)
{
    const VirtualDesktop desktop;
    const fs::path data = ScratchFolder() / "display/data";
    fs::create_directories(data / "Brelix LLC/Vorsk/settings.xml");
    ProgramWithUnsavedSettings program(data, desktop.GetEnvironment());
    ASSERT_TRUE(program.IsRunningWithADevice()) << program.Log();
    // The notice was due before the first device, from the same event loop.
    desktop.WaitForActiveWindow("^Brelix Vorsk");
    EXPECT_THAT(program.Console(), HasSubstr("(Is a directory)"));
}
