#include "network/Network.h"

#include "foundation/debug/RecentLines.h"

#include <QCoreApplication>
#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// This test program is built into a folder of its own, where the module is not beside it.
TEST(NetworkModuleTest, AMissingModuleIsNamedByTheFileThatWasLookedFor)
{
    RecentLines::Instance().Take([](std::string_view) {});
    EXPECT_EQ(Network(), nullptr);
    EXPECT_EQ(Network(), nullptr);

    std::vector<std::string> reasons;
    RecentLines::Instance().Take([&](std::string_view line) {
        if (line.find("network module") != line.npos)
            reasons.emplace_back(line);
    });
    const std::string file = QCoreApplication::applicationDirPath().toStdString() + "/libvorsk_network.so";
    EXPECT_THAT(reasons, ElementsAre(HasSubstr("could not be loaded: " + file + ": cannot open shared object file")));
}

} // namespace
