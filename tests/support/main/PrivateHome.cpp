#include "support/main/PrivateHome.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace {

// A death test runs this executable again; the parent must find what the child leaves behind.
constexpr const char* kMarker = "VORSK_TEST_HOME";

void SetFolder(const char* variable, const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    setenv(variable, folder.c_str(), 1);
}

} // namespace

PrivateHome::PrivateHome()
{
    if (std::getenv(kMarker))
        return;

    std::string pattern = std::filesystem::temp_directory_path() / "vorsk-test-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::system_error(errno, std::generic_category(), pattern);
    mFolder = pattern;

    SetFolder(kMarker, mFolder);
    SetFolder("HOME", mFolder);
    SetFolder("XDG_DATA_HOME", mFolder / "data");
    SetFolder("XDG_CONFIG_HOME", mFolder / "config");
    SetFolder("XDG_RUNTIME_DIR", mFolder / "run");
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

PrivateHome::~PrivateHome()
{
    std::error_code ignored;
    if (!mFolder.empty())
        std::filesystem::remove_all(mFolder, ignored);
}
