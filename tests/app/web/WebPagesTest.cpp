#include "app/web/WebPages.h"

#include "support/app/WindowTest.h"
#include "support/platform/ScratchFolder.h"

#include <QUrl>

#include <filesystem>
#include <optional>

namespace {

TEST(PageLauncherTest, ThePageIsOpenedOnlyIfTheLauncherEndsWithSuccess)
{
    // Stands in for xdg-open, which ends with 3 when it finds no browser.
    const std::filesystem::path launcher = ScratchFolder() / "launcher";
    WriteWholeFile(launcher, "#!/bin/sh\n"
                             "case \"$1\" in\n"
                             "'https://example.com/a%20guide?page=2') [ $# = 1 ] ;;\n"
                             "https://example.com/crash) kill -9 $$ ;;\n"
                             "*) exit 3 ;;\n"
                             "esac\n");
    std::filesystem::permissions(launcher, std::filesystem::perms::owner_all);
    const QString path = QString::fromStdString(launcher);

    const struct {
        QString launcher;
        const char* address;
        bool opened;
    } cases[] = {{path, "https://example.com/a guide?page=2", true},
                 {path, "https://example.com/nowhere", false},
                 {path, "https://example.com/crash", false},
                 {QString::fromStdString(ScratchFolder() / "missing"), "https://example.com/a guide?page=2", false}};
    for (const auto& [program, address, expected] : cases) {
        SCOPED_TRACE(address);
        std::optional<bool> opened;
        RunPageLauncher(program, QUrl(address), [&opened](bool result) {
            EXPECT_FALSE(opened.has_value()) << "told twice";
            opened = result;
        });
        ASSERT_TRUE(RunUntil([&opened] { return opened.has_value(); }));
        EXPECT_EQ(*opened, expected);
        Settle();
    }
}

} // namespace
