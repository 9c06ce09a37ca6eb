#include "ui/waveform/graph/DigitalGraph.h"

#include "art/Palette.h"
#include "support/waveform/ViewTest.h"

#include <QTest>

using Brelix::FixedPoint;

namespace {

constexpr std::uint64_t kFar = std::uint64_t{1} << 40;

// A row 55 pixels high has its levels on these lines.
constexpr int kHighY = 16;
constexpr int kLowY = 49;

class DigitalGraphTest : public ViewTest {
protected:
    void ShowRow(const HandMadeCapture& capture, double zoom, FixedPoint pan, int width)
    {
        mGraphWidth = width;
        const auto session = Show(capture, FixedPoint(zoom), pan);
        mRow = std::make_unique<DigitalGraph>(nullptr, mCore.Ch(0), session, &mView, &mCore.mApi);
        mRow->resize(width, 55);
        mRow->ViewStateChanged();
        const auto remember = [this](quint64 sample) { mJumps.push_back(sample); };
        QObject::connect(mRow.get(), &DigitalGraph::jumpToNextLeftEdgeSignal, remember);
        QObject::connect(mRow.get(), &DigitalGraph::jumpToNextRightEdgeSignal, remember);
        mJumps.clear();
    }

    // One letter per column: "_" low, "^" high, "|" a line between the two, " " nothing, and "?" anything else.
    std::string Trace()
    {
        const QImage image = Snapshot(*mRow);
        std::string trace;
        for (int x = 0; x < image.width(); ++x) {
            std::vector<int> lit;
            for (int y = 0; y < image.height(); ++y) {
                if (image.pixelColor(x, y) == QColor(119, 119, 119))
                    lit.push_back(y);
            }
            const bool whole = lit.size() == kLowY - kHighY + 1 && lit.front() == kHighY && lit.back() == kLowY;
            trace += lit.empty()                  ? ' '
                     : lit == std::vector{kLowY}  ? '_'
                     : lit == std::vector{kHighY} ? '^'
                     : whole                      ? '|'
                                                  : '?';
        }
        return trace;
    }

    std::unique_ptr<DigitalGraph> mRow;
    std::vector<std::uint64_t> mJumps;
};

TEST_F(DigitalGraphTest, DrawsLevelsEdgesAndBusyBlocksWithinTheData)
{
    for (const std::uint64_t at : {std::uint64_t{64}, kFar}) {
        const Signal signal{0, {at + 45, at + 101, at + 103, at + 112, at + 118, at + 125, at + 200}};
        ShowRow({.mSampleCount = at + 250, .mSignals = {signal}, .mFirstSample = at, .mTriggerSample = at}, 10,
                FixedPoint(at - 20), 30);
        EXPECT_EQ(Trace(), "  ____|^^^^^|||_______|^^^^   ");
    }
}

TEST_F(DigitalGraphTest, AnEdgeFarBeyondTheRowDoesNotWrapIntoIt)
{
    // At this zoom the edge lies 2^32 + 16 pixels away.
    ShowRow({.mSampleCount = kFar, .mSignals = {{1, {(1U << 28) + 1}}}}, 1 / 16.0, {}, 30);
    EXPECT_EQ(Trace(), std::string(30, '^'));
}

TEST_F(DigitalGraphTest, FollowsChangesMadeWhileItWasHiddenAndItsOwnWidth)
{
    ShowRow({.mSampleCount = 1000, .mSignals = {{0, {35, 45}}}}, 1, {}, 30);
    mView.AddChannelClient([this] { mRow->ViewStateChanged(); });
    EXPECT_EQ(Trace(), std::string(30, '_'));

    mView.PanRight(10);
    FinishAnimations(mView);
    EXPECT_EQ(Trace(), "_________________________|^^^^");
    mRow->resize(38, 55);
    EXPECT_EQ(Trace(), "_________________________|^^^^^^^^^|__");
}

TEST_F(DigitalGraphTest, NeverDrawsAnotherSessionsSamples)
{
    ShowRow({.mSampleCount = 1000, .mSignals = {{0, {}}}}, 1, {}, 30);
    const std::uint32_t own = mCore.mApi.GetActiveSessionId();
    mCore.AddCapture({.mSampleCount = 1000, .mSignals = {{1, {}}}});
    EXPECT_EQ(Trace(), std::string(30, ' '));
    mCore.mApi.SetActiveSession(own);
    EXPECT_EQ(Trace(), std::string(30, '_'));
}

TEST_F(DigitalGraphTest, EdgeSearchesLookBeyondTheView)
{
    using Samples = std::vector<std::uint64_t>;
    const Signal signal{0, {kFar + 300, kFar + 450, kFar + 700}};
    const HandMadeCapture capture{
        .mSampleCount = kFar + 1000, .mSignals = {signal}, .mFirstSample = kFar, .mTriggerSample = kFar};
    const struct {
        std::int64_t pan;
        Samples leftThenRight;
    } cases[] = {
        {400, {kFar + 300, kFar + 700}},
        {100, {kFar, kFar + 300}},
        {800, {kFar + 700, kFar + 1000}},
        {0, {kFar + 300}},
        {-500, {kFar + 300}},
        {900, {kFar + 700}},
        {1000, {kFar + 700}},
    };
    for (const auto& [pan, expected] : cases) {
        ShowRow(capture, 1, FixedPoint(kFar) + FixedPoint(pan), 100);
        mRow->leftButtonPressedSlot();
        mRow->rightButtonPressedSlot();
        EXPECT_EQ(mJumps, expected) << pan;
    }

    ShowRow({.mSampleCount = 1, .mSignals = {{}}}, 1, FixedPoint(-500), 100);
    mRow->rightButtonPressedSlot();
    EXPECT_EQ(mJumps, Samples{1});
}

TEST_F(DigitalGraphTest, EdgeButtonsShowUnderTheMouseAndFlashForAKey)
{
    ShowRow({.mSampleCount = 1000, .mSignals = {{0, {300, 700}}}}, 1, FixedPoint(400), 100);
    mRow->move(200, 200);
    ShowAndActivate(*mRow);
    const auto isLit = [this](int x) { return Snapshot(*mRow).pixelColor(x, 10) != Palette::Graph; };

    mRow->nextEdgeShortcutSlot();
    EXPECT_TRUE(isLit(87));
    EXPECT_FALSE(isLit(86));
    EXPECT_FALSE(isLit(12));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !isLit(87); }, 60'000));

    Click(*mRow, QPoint(12, 30));
    EXPECT_TRUE(isLit(12));
    EXPECT_EQ(mJumps, (std::vector<std::uint64_t>{700, 300}));
}

} // namespace
