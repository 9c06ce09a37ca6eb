#include "support/platform/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

std::filesystem::path ScratchFolder()
{
    // A benchmark runs outside any test.
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const auto home = std::filesystem::path(std::getenv("HOME"));
    const auto folder = test ? home / test->test_suite_name() / test->name() : home / "scratch";
    std::filesystem::create_directories(folder);
    return folder;
}

std::string ReadWholeFile(const std::filesystem::path& path)
{
    std::ostringstream content;
    content << std::ifstream(path, std::ios::binary).rdbuf();
    return std::move(content).str();
}

void WriteWholeFile(const std::filesystem::path& path, std::string_view content)
{
    std::ofstream(path, std::ios::binary) << content;
}

std::vector<std::string> FileNamesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::ranges::sort(names);
    return names;
}
