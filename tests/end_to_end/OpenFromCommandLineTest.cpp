#include "core/files/ApiClientSettings.h"
#include "support/core/CoreFixture.h"
#include "support/end_to_end/RunningProgram.h"
#include "support/platform/ScratchFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(OpenFromCommandLineTest, TheFileAfterTheOptionOpensInATab)
{
    const std::string path = ScratchFolder() / "night run.vorskdata";
    {
        CoreFixture core;
        core.AddCapture({.mSampleCount = 1000, .mSignals = {PeriodicSignal(10, 10, 50)}});
        core.mApi.SaveFile(path, ApiClientSettingsPc());
    }
    EXPECT_TRUE(RunningProgram({"-l", '"' + QString::fromStdString(path) + '"'}).LogShows("changing active tab to: 1"));
    EXPECT_TRUE(RunningProgram({"-l", "/nowhere.vorskdata"}).LogShows("can't find file /nowhere.vorskdata"));
}

} // namespace
