#include "core/session/Session.h"

#include "core/annotations/Bookmark.h"
#include "core/annotations/ChannelMeasurement.h"
#include "core/annotations/CommentAnnotation.h"

#include <gmock/gmock.h>

namespace {

using testing::_;
using testing::ElementsAre;
using testing::Pair;

TEST(SessionTest, IsNamedAfterItsCapture)
{
    const struct {
        std::uint32_t mRateHz;
        std::uint64_t mLength;
        const char* mName;
    } cases[] = {
        {24'000'000, 999'999'999, "24 MHz, 999 M Samples [12]"},
        {1'000'000, 1'000'000'000, "1 MHz, 1 B Samples [12]"},
        {500'000, 25'500'000'000, "500 kHz, 25 B Samples [12]"},
        {999, 10, "0 kHz, 0 M Samples [12]"},
    };
    for (const auto& [rateHz, length, name] : cases) {
        CaptureSettings settings;
        settings.mDigitalSampleRateHz = rateHz;
        settings.mNumSamples = length;
        EXPECT_EQ(Session(12, settings).GetSessionName(), name);
    }
}

TEST(SessionTest, NumbersAllAnnotationsInOneSequenceWithoutGaps)
{
    Session session(1, {});
    const auto first = session.AddBookmark(1, 2);
    const auto comment = session.AddComment(CommentType::TextOnly);
    session.AddTimingMarkerPair();
    const auto last = session.AddBookmark(3, 4);

    session.RemoveBookmark(std::make_shared<Bookmark>());
    session.RemoveComment(comment);
    session.AddMeasurement(nullptr);
    EXPECT_THAT(session.GetBookmarks(), ElementsAre(Pair(first, 0), Pair(last, 2)));
    EXPECT_THAT(session.GetTimingMarkers(), ElementsAre(Pair(_, 1)));
    EXPECT_THAT(session.GetMeasurements(), ElementsAre(Pair(_, 3)));

    // Files do not hold comments, so their numbers have gaps.
    session.SetAnnotations({{first, 7}, {last, 0}}, session.GetTimingMarkers(), {});
    session.AddComment(CommentType::OnePoint);
    EXPECT_THAT(session.GetBookmarks(), ElementsAre(Pair(first, 2), Pair(last, 0)));
    EXPECT_THAT(session.GetComments(), ElementsAre(Pair(_, 3)));
}

TEST(SessionTest, KeepsAnAnalyzersNameWhenGivenAnEmptyOne)
{
    Session session(1, {});
    session.SetAnalyzerClientName(2, "Console");
    session.SetAnalyzerClientName(2, "");
    EXPECT_EQ(session.GetAnalyzerClientName(2), "Console");
    EXPECT_EQ(session.GetAnalyzerClientName(1), "");
}

TEST(SessionTest, CaptureSettingsSurviveTheirFlatForm)
{
    const CaptureSettings settings(FlatCaptureSettings{16, 4, 1000, 100, {Channel(9, 3)}, 9, 1, true});
    EXPECT_EQ(settings.mDeviceId, DeviceId(9, DeviceType::Vorsk16));
    EXPECT_EQ(settings.mDeviceType, DeviceType::Vorsk16);
    EXPECT_EQ(CaptureSettings(settings.ToFlatSettings()), settings);
}

} // namespace
