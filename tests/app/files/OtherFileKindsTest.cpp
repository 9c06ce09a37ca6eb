#include "IntermediateFileText.h"

#include "app/files/IntermediateFile.h"
#include "app/files/OlderProgram.h"
#include "support/foundation/DecimalCommaLocale.h"
#include "support/platform/Eventually.h"
#include "support/platform/ScratchFolder.h"

#include <QUrl>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>
#include <utility>

namespace {

std::optional<IntermediateFile> Read(const std::string& text)
{
    std::istringstream stream(text);
    return IntermediateFile::Read(stream);
}

TEST(IntermediateFile, GivesTheSetUpTheViewAndTheNames)
{
    const DecimalCommaLocale locale;
    const std::optional<IntermediateFile> file = Read(kIntermediateFileText);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->mCapture.mDigitalSampleRateHz, 24'000'000u);
    EXPECT_EQ(file->mCapture.mNumSamples, 5'000'000'000u);
    EXPECT_EQ(file->mClient.mPan.mValue, 256'128);
    EXPECT_EQ(file->mClient.mZoom.mValue, 512);
    EXPECT_EQ(file->mClient.mMetaDataSettings,
              (MetaDataPanelSettings{.mT1Active = true, .mT1Sample = 11, .mT2Sample = 22}));

    std::vector<std::string> labels;
    for (const Channel& channel : file->mCapture.mChannels)
        labels.push_back(file->mClient.mChannelDisplaySettings.at(channel).mLabel);
    EXPECT_THAT(labels, testing::ElementsAre("Input 0", "Input 1", " Input 3", "", "a: b", std::string(255, 'x'),
                                             "Clock", "Input 7"));
}

TEST(IntermediateFile, ValuesThatDoNotParseAreRefused)
{
    const std::pair<std::string, const char*> changes[] = {{"24000000", "0"},     {"24000000", "4294967296"},
                                                           {"1000.5", "left"},    {"true", "True"},
                                                           {"T1: 11", "T1: -11"}, {"Name:Input 8\nEnd\n", ""}};
    for (const auto& [from, to] : changes) {
        std::string text = kIntermediateFileText;
        EXPECT_FALSE(Read(text.replace(text.find(from), from.size(), to))) << from << " to " << to;
    }
}

// A file's text that goes on without end after its beginning, as a device or a damaged file system may give it.
class EndlessText : public std::streambuf {
public:
    EndlessText(std::string beginning, char repeated) : mBeginning(std::move(beginning)), mRepeated(4096, repeated)
    {
        setg(mBeginning.data(), mBeginning.data(), mBeginning.data() + mBeginning.size());
    }

private:
    int_type underflow() override
    {
        setg(mRepeated.data(), mRepeated.data(), mRepeated.data() + mRepeated.size());
        return traits_type::to_int_type(mRepeated.front());
    }

    std::string mBeginning;
    std::string mRepeated;
};

TEST(IntermediateFile, AHugeOrEndlessFileIsReadOnlyAsFarAsSuchAFileGoes)
{
    EXPECT_TRUE(Read(kIntermediateFileText + std::string(8 << 20, 'x'))) << "what follows the file is not read";
    struct Endless {
        const char* mWhat;
        std::string mBeginning;
        char mRepeated;
    };
    const Endless cases[] = {
        {"number", "Sample rate: ", '1'},
        {"name", kIntermediateFileText.substr(0, kIntermediateFileText.find("Name:") + 5), 'x'},
    };
    for (const Endless& endless : cases) {
        EndlessText source(endless.mBeginning, endless.mRepeated);
        std::istream stream(&source);
        EXPECT_FALSE(IntermediateFile::Read(stream)) << endless.mWhat;
    }
}

TEST(OlderProgram, IsStartedFromTheFirstFolderThatHoldsItAndElseItsDownloadIsOffered)
{
    const std::filesystem::path folder = ScratchFolder();
    const std::vector<std::string> programFolders = {folder / "first", folder / "second"};
    const std::string file = folder / "a $b; c.vorsksession";
    const QUrl page("https://downloads.example/older");

    const FileResult download = OpenLegacySessionFile(file, programFolders, page);
    EXPECT_FALSE(download.mSucceeded);
    EXPECT_EQ(download.mOfferCaption, "Download older software");
    EXPECT_TRUE(download.mText.contains("available on downloads.example.   This"));
    EXPECT_FALSE(OpenLegacySessionFile(file, programFolders, QUrl()).mAcceptOffer);

    const std::filesystem::path program = folder / "second/Vorsk/VorskApp.exe";
    std::filesystem::create_directories(program.parent_path());
    WriteWholeFile(program, "#!/bin/sh\nprintf %s \"$#\" > \"$1\"\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    const FileResult open = OpenLegacySessionFile(file, programFolders, page);
    EXPECT_EQ(open.mOfferCaption, "Open in older software");
    open.mAcceptOffer();
    EXPECT_TRUE(Eventually([&] { return ReadWholeFile(file) == "1"; }));
}

} // namespace
