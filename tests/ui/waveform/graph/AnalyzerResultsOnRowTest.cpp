#include "art/Palette.h"
#include "core/session/ServerSession.h"
#include "core/session/Session.h"
#include "support/waveform/ViewTest.h"
#include "ui/waveform/graph/BubbleStyle.h"
#include "ui/waveform/graph/DigitalGraph.h"
#include "ui/waveform/graph/ProtocolBubble.h"
#include "ui/widgets/PlainText.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

using Brelix::FixedPoint;

namespace {

// The core, with one analyzer whose results the test writes down. All of them count as in view.
class ScriptedApi : public ApiServer {
public:
    using ApiServer::ApiServer;

    std::map<std::uint32_t, std::string> GetAnalyzers() override { return {{3, "Scripted"}}; }
    bool DoAnalyzerBubblesAppearOnChannel(std::uint32_t, const Channel&) override { return true; }
    bool DoAnalyzerMarkersAppearOnChannel(std::uint32_t, const Channel&) override { return true; }
    DisplayBase GetAnalyzerDisplayBase(std::uint32_t, DisplayBase base, bool*) override { return base; }
    std::uint64_t GetNumAnalyzerMarkers(std::uint32_t, const Channel&) override { return mMarkers.size(); }

    bool GetAnalyzerFramesInRange(std::uint32_t, std::int64_t, std::int64_t, std::uint64_t& first,
                                  std::uint64_t& end) override
    {
        first = 0;
        end = mFrames.size();
        return true;
    }
    bool GetAnalyzerMarkersInRange(std::uint32_t, const Channel&, std::int64_t, std::int64_t, std::uint64_t& first,
                                   std::uint64_t& end) override
    {
        first = 0;
        end = mMarkers.size();
        return true;
    }
    void GetAnalyzerMarker(std::uint32_t, const Channel&, std::uint64_t marker, MarkerType& type,
                           std::uint64_t& sample) override
    {
        std::tie(sample, type) = mMarkers.at(marker);
    }
    std::vector<std::string> GetAnalyzerBubbleText(std::uint32_t, std::uint64_t frame, const Channel&, DisplayBase,
                                                   std::uint64_t& first, std::uint64_t& last) override
    {
        ++mTextsAskedFor;
        first = mFrames.at(frame).mFirst;
        last = mFrames.at(frame).mLast;
        return mFrames.at(frame).mTexts;
    }

    struct ScriptedFrame {
        std::uint64_t mFirst;
        std::uint64_t mLast;
        std::vector<std::string> mTexts;
    };
    std::vector<ScriptedFrame> mFrames;
    std::vector<std::pair<std::uint64_t, MarkerType>> mMarkers;
    int mTextsAskedFor = 0;
};

// One sample per pixel from sample kLeft on.
class AnalyzerResultsOnRow : public WidgetTest {
protected:
    static constexpr std::uint64_t kLeft = std::uint64_t{1} << 36;
    using Spans = std::vector<std::pair<int, int>>;

    AnalyzerResultsOnRow()
    {
        const std::uint32_t id = AddHandMadeCapture(mApi, {.mSampleCount = kLeft * 2, .mSignals = {{}}});
        auto session = std::make_shared<Session>(id, mApi.ActiveSession()->GetCaptureSettings());
        session->SetZoom(FixedPoint(1));
        session->SetPan(FixedPoint(kLeft));
        mView.SetSession(session);
        mRow = std::make_unique<DigitalGraph>(nullptr, session->GetChannels()[0], session, &mView, &mApi);
        mRow->resize(500, 55);
    }

    QImage Draw()
    {
        mRow->ViewStateChanged();
        return Snapshot(*mRow);
    }

    // The [left, right) of each bubble body.
    Spans Bubbles()
    {
        const QImage image = Draw();
        Spans spans;
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, 6) == Palette::Graph)
                continue;
            if (spans.empty() || spans.back().second != x)
                spans.emplace_back(x, x);
            ++spans.back().second;
        }
        return spans;
    }

    DemoFacade mDevices;
    ScriptedApi mApi{mDevices.mFacade};
    ViewState mView{[] { return 500; }, [] { return 0; }, &mApi};
    std::unique_ptr<DigitalGraph> mRow;
};

TEST_F(AnalyzerResultsOnRow, BubblesSpanTheirFramesAndAreCutAtTheEdges)
{
    constexpr std::uint64_t kWrap = std::uint64_t{1} << 32;
    mApi.mFrames = {{kLeft - kWrap + 10, kLeft + 30, {"a"}},
                    {kLeft + 50, kLeft + 55, {"too narrow"}},
                    {kLeft + 60, kLeft + 66, {"b"}},
                    {kLeft + 100, kLeft + 200, {}},
                    {kLeft + 480, kLeft + kWrap + 490, {"c"}}};
    EXPECT_EQ(Bubbles(), (Spans{{0, 30}, {60, 66}, {480, 500}}));

    mApi.mFrames.clear();
    EXPECT_EQ(Bubbles(), Spans{});
}

TEST_F(AnalyzerResultsOnRow, NarrowFramesEndTheSearchEvenWithoutText)
{
    mApi.mFrames.assign(50, {kLeft, kLeft + 1, {}});
    mApi.mFrames.push_back({kLeft + 100, kLeft + 200, {"a"}});
    EXPECT_EQ(Bubbles(), (Spans{{100, 200}}));

    mApi.mFrames.insert(mApi.mFrames.begin(), 10'000, {kLeft, kLeft + 1, {}});
    mApi.mTextsAskedFor = 0;
    EXPECT_EQ(Bubbles(), Spans{});
    EXPECT_EQ(mApi.mTextsAskedFor, 51);
}

TEST_F(AnalyzerResultsOnRow, BubbleShowsTheLongestTextThatFitsCentredOnTheWholeFrame)
{
    const BubbleStyle style;
    const int longWidth = style.MeasureText("Write 0x42", 1000);
    const int middleWidth = style.MeasureText("0x42", 1000);
    ProtocolBubble bubble;
    bubble.SetTextVariants({"0x42", "W", "Write 0x42"});
    const auto choose = [&](int left, int span) {
        bubble.SetPosition(left, left + span, 0, 500, 0);
        const ProtocolBubble::PlacedText text = bubble.ChooseText(style);
        return text.mText ? *text.mText + " at " + std::to_string(text.mX) : "none";
    };

    EXPECT_EQ(choose(100, longWidth + 7), "Write 0x42 at 103");
    EXPECT_EQ(choose(-20, longWidth + 6), "0x42 at " + std::to_string(-20 + (longWidth + 6 - middleWidth) / 2));
    EXPECT_EQ(choose(100, 8), "none");
}

TEST_F(AnalyzerResultsOnRow, TextLiesInsideItsBubbleAndTheToolTipIsPlain)
{
    const std::string longest = "<b>markup</b> that is much too long for a bubble of this width";
    mApi.mFrames = {{kLeft + 100, kLeft + 200, {"0x42\n0x43", longest}}};
    const QImage image = Draw();
    QRect ink;
    for (int y = 0; y < 30; ++y) {
        for (int x = 103; x < 197; ++x) {
            if (image.pixelColor(x, y) != (y >= 1 && y <= 10 ? Palette::Rule : Palette::Graph))
                ink |= QRect(x, y, 1, 1);
        }
    }
    EXPECT_TRUE(QRect(100, 1, 100, 10).contains(ink));
    EXPECT_NEAR(ink.center().x(), 150, 2);

    QHelpEvent help(QEvent::ToolTip, {150, 5}, {150, 5});
    QApplication::sendEvent(mRow.get(), &help);
    EXPECT_EQ(QToolTip::text(), PlainToolTip(QString::fromStdString(longest)));
}

TEST_F(AnalyzerResultsOnRow, EachMarkerTypeHasALookOfItsOwnAtItsSample)
{
    const QImage bare = Draw();
    const QRect around(100 - 6, 34 - 6, 13, 13);
    std::vector<QImage> looks{bare.copy(around)};
    for (std::uint32_t type = 0; type < 12; ++type) {
        mApi.mMarkers = {{kLeft + 100, MarkerType{type}}};
        const QImage look = Draw().copy(around);
        EXPECT_EQ(std::ranges::count(looks, look), 0) << type;
        looks.push_back(look);
    }
    EXPECT_EQ(looks[1].pixelColor(6, 6), Qt::white);
    EXPECT_EQ(looks[2].pixelColor(6, 6), Qt::red);

    mApi.mMarkers = {{kLeft + 100, MarkerType{12}}};
    EXPECT_EQ(Draw(), bare);
}

} // namespace
