// Whatever is done to a file, it is refused, or it gives a session that can be used like any other.

#include "BoostWrittenFiles.h"
#include "SessionFileFixture.h"

#include "core/annotations/ChannelMeasurement.h"
#include "core/export/DataExport.h"
#include "core/files/LegacyFileImport.h"
#include "core/files/SessionFile.h"
#include "foundation/settings/DataExportSettings.h"
#include "support/platform/ScratchFolder.h"

#include <cctype>
#include <sstream>

namespace {

class DamagedSessionFileTest : public SessionFileFixture {
protected:
    void LoadAndUse(const std::string& bytes)
    {
        const std::uint32_t id = Load(bytes);
        ++(id == 0 ? mRefusedCount : mLoadedCount);
        if (id == 0)
            return;

        for (const Channel& channel : CaptureSettings(mCapture).GetDigitalChannels()) {
            Draw(channel, mClient.mPan, std::max(mClient.mZoom, Brelix::FixedPoint::FromRaw(1)));
            Draw(channel, {}, Brelix::FixedPoint(mApi.GetDataSourceNewestSample() / kWidth + 1));
            WalkEdges(channel);
        }
        std::uint64_t event = 0;
        mApi.GetNextTriggerEvent(mApi.GetStartingSample(), event);
        mApi.GetPreviousTriggerEvent(mApi.GetEndingSample(), event);
        for (const auto& [measurement, number] : mClient.mMeasurementList) {
            measurement->SetApiInterface(&mApi);
            EXPECT_FALSE(measurement->ComputeMeasurements().empty());
        }
        for (const auto& [index, name] : mApi.GetAnalyzers())
            WaitForAnalyzer(index);
        Export(id);

        mApi.SetActiveSession(0);
        mApi.DeleteSession(id);
    }

    // Each byte gets one of the changes; the position decides which.
    void ChangeEveryByte(const std::string& good)
    {
        constexpr char kFlips[] = {0x01, 0x02, 0x10, '\x80', '\xFF'};
        for (std::size_t position = 0; position < good.size(); ++position) {
            std::string bytes = good;
            bytes[position] ^= kFlips[position % std::size(kFlips)];
            LoadAndUse(bytes);
        }
    }

    void TearDown() override
    {
        EXPECT_GT(mLoadedCount, 50);
        EXPECT_GT(mRefusedCount, 50);
    }

private:
    static constexpr std::uint32_t kWidth = 200;

    void Draw(const Channel& channel, Brelix::FixedPoint pan, Brelix::FixedPoint zoom)
    {
        std::vector<GraphRun> lows, highs;
        std::vector<std::int32_t> transitions;
        std::uint32_t lowCount = 0, highCount = 0, transitionCount = 0;
        mApi.GetGraphDisplay(kWidth, pan, zoom, channel, lows, highs, transitions, lowCount, highCount,
                             transitionCount);
        EXPECT_LE(std::max({lowCount, highCount, transitionCount}), kWidth);
    }

    void WalkEdges(const Channel& channel)
    {
        bool found = true;
        for (std::uint64_t sample = mApi.GetStartingSample(), edge = 0; found; sample = edge) {
            mApi.FindNextRightBitEdge(sample, channel, edge, found);
            ASSERT_TRUE(!found || edge > sample);
        }
    }

    void Export(std::uint32_t sessionId)
    {
        Session session(sessionId, CaptureSettings(mCapture));
        session.SetAllChannelSettings(mClient.mChannelDisplaySettings);
        DataExportSettings settings;
        settings.mChannelsToExport = session.GetChannels();
        settings.mEndingSampleInclusive = UINT64_MAX;
        settings.mFileName = ScratchFolder() / "samples.csv";
        std::filesystem::remove(settings.mFileName);
        DataExport job(settings, session, *mApi.ActiveSession());
        EXPECT_EQ(job.Wait(), DataExport::State::Succeeded) << job.GetError();
    }

    int mLoadedCount = 0;
    int mRefusedCount = 0;
};

TEST_F(DamagedSessionFileTest, CurrentLayout)
{
    ChangeEveryByte(WriteCurrentLayout(FurnishedContent()));
}

TEST_F(DamagedSessionFileTest, OlderLayout)
{
    ChangeEveryByte(WriteOlderLayout(FurnishedContent(), 1));
}

// Other changes end in the XML reader, which has tests of its own.
TEST_F(DamagedSessionFileTest, NumbersOfTheXmlFormat)
{
    const std::string good = WriteXmlFormat(FurnishedContent(), XmlForm::Late);
    for (std::size_t position = 1; position < good.size(); ++position) {
        if (std::isdigit(static_cast<unsigned char>(good[position])) && !std::isalpha(good[position - 1] & 0x7F)) {
            std::string bytes = good;
            bytes[position] = static_cast<char>('0' + (good[position] - '0' + 1 + position % 9) % 10);
            LoadAndUse(bytes);
        }
    }
}

using TruncatedSessionFileTest = SessionFileFixture;

TEST_F(TruncatedSessionFileTest, BinaryFilesAreRefusedAtEveryLength)
{
    const SessionFileContent content = FurnishedContent();
    for (const std::string& good : {WriteCurrentLayout(content), WriteOlderLayout(content, 10)}) {
        for (std::size_t length = 0; length < good.size(); ++length) {
            std::istringstream stream(good.substr(0, length));
            ASSERT_THROW(ReadSessionFile(stream, true), std::exception) << length;
        }
    }
}

TEST_F(TruncatedSessionFileTest, XmlFilesAreRefusedUntilOnlyTheClosingRootTagIsMissing)
{
    const std::string good = WriteXmlFormat(FurnishedContent(), XmlForm::Early);
    const std::size_t whole = good.rfind('>', good.rfind('<')) + 1;
    for (std::size_t length = 0; length < whole; length += length + 200 < whole ? 13 : 1) {
        std::istringstream stream(good.substr(0, length));
        ASSERT_THROW(LegacyFileImport::LoadLegacyFile(stream), std::exception) << length;
    }
    EXPECT_NE(Load(good.substr(0, whole)), 0u);
}

} // namespace
