#include "ui/dialogs/SaveFileDialog.h"

#include "support/platform/ScratchFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

// An ending added to a stream's name would make a new file beside the stream, which would get nothing.
TEST(SaveFileDialogTest, AnEndingIsAddedToAFileNameButNotToAStream)
{
    const std::string folder = ScratchFolder();
    const std::string pipe = folder + "/pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    WriteWholeFile(folder + "/file", "");
    const PathCompleter complete = WithExtension(".vorskdata");
    const struct {
        std::string mGiven;
        std::string mPath;
    } kCases[] = {
        {folder + "/new", folder + "/new.vorskdata"},
        {folder + "/file", folder + "/file.vorskdata"},
        {folder + "/a.vorskdata", folder + "/a.vorskdata"},
        {pipe, pipe},
        {"/dev/stdout", "/dev/stdout"},
        {"/dev/fd/2", "/dev/fd/2"},
        {"/dev/null", "/dev/null"},
    };
    for (const auto& [given, path] : kCases)
        EXPECT_EQ(complete(QString::fromStdString(given), {}).toStdString(), path);
}
