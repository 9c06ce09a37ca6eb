#include "support/app/AnnotationTest.h"

#include "core/annotations/Bookmark.h"
#include "core/annotations/TimingMarkerAnnotation.h"
#include "support/platform/ScratchFolder.h"
#include "support/waveform/ViewTest.h"
#include "ui/annotations/overlays/CommentDecoration.h"
#include "ui/annotations/overlays/CommentTextEdit.h"
#include "ui/annotations/overlays/TimingMarkerDecoration.h"
#include "ui/waveform/sidebar/SidebarList.h"
#include "ui/widgets/EditableLabel.h"
#include "ui/widgets/MenuPopover.h"
#include "ui/widgets/VorskStylableButton.h"

#include <QLineEdit>
#include <QMenu>
#include <gmock/gmock.h>

namespace {

using testing::Contains;
using testing::IsEmpty;
using testing::IsSupersetOf;

class AnnotatingTest : public AnnotationTest {
protected:
    static void PressMarker(const AnnotationWidget& entry, int marker)
    {
        Click(*entry.findChildren<VorskStylableButton*>().at(marker - 1));
    }

    void PlaceMarker(int marker, QPoint point) const
    {
        PressMarker(Entry(0), marker);
        ClickAt(point);
    }

    TimingMarkerAnnotation& Pair() const { return *mSession->GetTimingMarkers().at(0).first; }
    CommentAnnotation& Comment() const { return *mSession->GetComments().at(0).first; }

    void Drag(QPoint from, QPoint to) const
    {
        PressMouse(Display(), from);
        MoveTo(to);
        ReleaseMouse(Display(), to);
    }

    void ShowAnotherTabAndReturn()
    {
        OpenTab({.mSampleCount = 50, .mSignals = {{}}});
        EXPECT_THAT(Shown<GraphDecoration>(), IsEmpty());
        ClickTab(mSession->GetSessionId());
        Settle();
    }
};

TEST_F(AnnotatingTest, MarkersSnapToTheNearerEdgeWithin25PixelsAndStayInsideTheData)
{
    Add("Timing Marker Pair");
    const struct {
        std::int64_t mouse;
        std::uint32_t channel;
        std::int64_t marker;
    } cases[] = {{76, 0, 100}, {75, 0, 75}, {120, 0, 100}, {121, 0, 140}, {170, 0, 170}, {110, 1, 110}, {-30, 0, 0}};
    for (const auto& c : cases) {
        SetView(1, -50);
        PlaceMarker(1, At(c.mouse, c.channel));
        EXPECT_EQ(Pair().GetT1(), c.marker) << c.mouse;
        FinishAnimations(View()); // the view bounces back into the data
    }

    SetView(1, 9'800);
    PlaceMarker(1, At(10'100));
    EXPECT_EQ(Pair().GetT1(), 9'999);
}

TEST_F(AnnotatingTest, MarkersArePlacedMovedUnsetAndDeleted)
{
    Add("Timing Marker Pair");
    PlaceMarker(1, At(400));
    EXPECT_THAT(Texts(Entry(0)), Contains("###"));
    PlaceMarker(2, At(140));
    EXPECT_THAT(Texts(Entry(0)), Contains("0.26 ms"));

    // A drag pans the view; only a click takes the marker up.
    Drag(At(140), At(100));
    FinishAnimations(View());
    SetView(1, 0);
    ClickAt(At(140), Qt::RightButton);
    EXPECT_FALSE(FindShownWindow<QMenu>());
    EXPECT_EQ(Pair().GetT2(), 140);
    ClickAt(At(140, 0, -10));
    ClickAt(At(200));
    PressArrow(Entry(0));
    EXPECT_THAT(Texts(Entry(0)), IsSupersetOf({"Timing Marker Pair", "0.2 ms", "A1   @   0.4 ms", "A2   @   0.2 ms"}));

    Jump(Entry(0));
    EXPECT_NEAR(VisibleRange().first, 180, 3) << "T2 is before T1";
    EXPECT_NEAR(VisibleRange().second, 420, 3);

    PressMarker(Entry(0), 1);
    ClickAt(At(300), Qt::RightButton);
    EXPECT_THAT(Texts(Entry(0)), Contains("A1   @   ###"));
    ShowAnotherTabAndReturn();
    SetView(1, 0);
    EXPECT_EQ(Shown<TimingMarkerDecoration>().size(), 1u);

    PressMarker(Entry(0), 1);
    PressGear(Entry(0));
    Choose("Delete Annotation");
    MoveTo(At(300));
    EXPECT_THAT(mSession->GetTimingMarkers(), IsEmpty());
    EXPECT_THAT(Display().findChildren<GraphDecoration*>(), IsEmpty());
}

TEST_F(AnnotatingTest, TheDifferenceIsExactLateInALongCaptureAndFitsTheTitleBar)
{
    const auto pair = mSession->AddTimingMarkerPair();
    pair->SetT1(4'000'000'000'000'000);
    pair->SetT2(4'000'000'000'000'003);
    Stack().AddTimingMarkerAnnotation(pair);
    EXPECT_THAT(Texts(Entry(0)), Contains("3 μs"));

    pair->SetT2(pair->GetT1() + 1'234'567'891);
    ShowAnotherTabAndReturn();
    const QStringList collapsed = Texts(Entry(0)).filter("1.234");
    ASSERT_EQ(collapsed.size(), 1);
    EXPECT_TRUE(QString("1.234567891").startsWith(collapsed[0]));
    PressArrow(Entry(0));
    EXPECT_THAT(Texts(Entry(0)), Contains("1.234567891 ks"));
}

TEST_F(AnnotatingTest, AnnotationsComeBackFromAFileInOrderWithTheirNamesAndStates)
{
    Add("Timing Marker Pair");
    PlaceMarker(1, At(100));
    PlaceMarker(2, At(300));
    Add("Measurement");
    ClickAt(At(200));
    ClickAt(At(400));
    PressArrow(Entry(1));
    SetView(2, 3'000);
    const auto bookmarked = VisibleRange();
    Add("Bookmark");
    ShowAndActivate(Window());
    Click(*Entry(2).findChild<EditableLabel*>());
    Entry(2).findChild<QLineEdit*>()->setText("<b>Störung");
    TypeKey(Qt::Key_Return);
    SetView(1, 0);

    const std::string path = ScratchFolder() / "annotated.vorskdata";
    ASSERT_TRUE(Window().SaveFile(path).mSucceeded);
    ASSERT_TRUE(Window().OpenFile(path).mSucceeded);
    ASSERT_NE(ShownSession(), mSession);

    EXPECT_THAT(Texts(Entry(0)), Contains("0.2 ms"));
    EXPECT_THAT(Texts(Entry(1)), Contains("Width: 0.2 ms"));
    EXPECT_THAT(Texts(Entry(2)), Contains("<b>Störung"));
    EXPECT_EQ(Shown<GraphDecoration>().size(), 3u);
    Jump(Entry(2));
    EXPECT_NEAR(VisibleRange().first + VisibleRange().second, bookmarked.first + bookmarked.second, 6);

    Add("Timing Marker Pair");
    EXPECT_THAT(Texts(Entry(3)), IsSupersetOf({"B1", "B2"}));
    Add("Remove all annotations");
    EXPECT_THAT(Shown<AnnotationWidget>(), IsEmpty());
    EXPECT_THAT(ShownSession()->GetBookmarks(), IsEmpty());
    EXPECT_THAT(Stack().findChildren<MenuPopover*>(), IsEmpty());
    EXPECT_EQ(mSession->GetBookmarks().size(), 1u);
}

TEST_F(AnnotatingTest, ANewPairNeverTakesTheLetterOfOneThatExists)
{
    Add("Timing Marker Pair");
    Add("Timing Marker Pair");
    Entry(0).DeleteRequest();
    Stack().SetSession(mSession);
    Add("Timing Marker Pair");
    EXPECT_THAT(Texts(Entry(1)), IsSupersetOf({"C1", "C2"}));
}

TEST_F(AnnotatingTest, DamagedRecordsAreAllListedAndDoNoHarm)
{
    const auto measure = [this](std::int64_t left, std::int64_t right, const Channel& channel) {
        auto record = std::make_shared<ChannelMeasurement>(&Api(), "Measurement");
        record->SetSamples(left, INT64_MIN, right, channel, true);
        record->SetExpanded(true);
        return record;
    };
    const auto pair = std::make_shared<TimingMarkerAnnotation>("Pair", "1", "2");
    pair->SetT1(INT64_MAX);
    pair->SetT2(INT64_MIN);
    mSession->SetAnnotations({{std::make_shared<Bookmark>(INT64_MAX, INT64_MIN, "Last"), 900}}, {{pair, 7}},
                             {{measure(0, 50, Channel(77, 3)), -4}, {measure(INT64_MAX, INT64_MIN, Ch(0)), 7}});
    ShowAnotherTabAndReturn();

    ASSERT_EQ(Shown<AnnotationWidget>().size(), 4u);
    EXPECT_THAT(Texts(Entry(0)), Contains("Width: ###"));
    EXPECT_THAT(Texts(Entry(3)), Contains("Last"));
    for (AnnotationWidget* entry : Shown<AnnotationWidget>()) {
        Jump(*entry);
        ClickAt(At(100));
        Snapshot(Display());
        EXPECT_LT(VisibleRange().second, 100'000);
    }
}

TEST_F(AnnotatingTest, TheListKeepsAnExpandedEntryInSightAndReturnsToWhereItWasLeft)
{
    for (int i = 0; i < 30; ++i)
        Stack().AddBookmarkAnnotation();
    const auto* list = Stack().findChild<SidebarList*>();
    const auto bottomOfLast = [&] { return Entry(29).mapTo(list, Entry(29).rect().bottomLeft()).y(); };
    EXPECT_EQ(Entry(29).height(), 29);
    EXPECT_EQ(bottomOfLast(), list->height() - 1);

    PressArrow(Entry(29));
    EXPECT_GT(Entry(29).height(), 29);
    EXPECT_EQ(bottomOfLast(), list->height() - 1);
    ShowAnotherTabAndReturn();
    EXPECT_TRUE(Entry(29).IsExpanded());
    EXPECT_EQ(bottomOfLast(), list->height() - 1);
}

TEST_F(AnnotatingTest, ACommentIsPlacedPointByPointThenEditedDraggedAndResized)
{
    Stack().AddCommentAnnotation(CommentType::TwoPoints);
    ClickAt(At(105));
    ClickAt(At(205, 1));
    ClickAt(At(400, 2));
    EXPECT_EQ(Comment().GetAnchor2().mSample, 105) << "points do not snap";
    EXPECT_EQ(Comment().GetAnchor1().mChannel, Ch(1));
    TypeText("no 0 parity");

    const QPoint inside(3, 3);
    Drag(At(205, 1) + inside, At(250, 0));
    EXPECT_EQ(Comment().GetAnchor1().mSample, 250);
    EXPECT_EQ(Comment().GetAnchor1().mChannel, Ch(1));
    Drag(At(400, 2) + inside, At(350, 2));
    EXPECT_EQ(Comment().GetTextAnchor().mSample, 350);
    Drag(At(350, 2) + QPoint(127, 67), At(350, 2) + QPoint(10, 97));
    EXPECT_EQ(Comment().GetTextAnchor().mRect.size(), QSize(60, 100));

    ClickAt(At(600));
    EXPECT_EQ(Comment().GetText(), "no 0 parity");
    EXPECT_THAT(Shown<CommentTextEdit>(), IsEmpty());
    EXPECT_EQ(VisibleRange().first, 0) << "neither the drags nor the keys were the view's";

    SetView(0.5, 5'000);
    Jump(Entry(0));
    EXPECT_NEAR(VisibleRange().first + VisibleRange().second, 2 * 350, 2);
    PressGear(Entry(0));
    EXPECT_THAT(mSession->GetComments(), IsEmpty());
    EXPECT_THAT(Shown<CommentDecoration>(), IsEmpty());
}

TEST_F(AnnotatingTest, ACommentKeepsItsTextWhenTheEditIsBrokenOff)
{
    Stack().AddCommentAnnotation(CommentType::TextOnly);
    ClickAt(At(100));
    TypeText("<i>one");
    ClickAt(At(600), Qt::RightButton);
    EXPECT_EQ(Comment().GetText(), "<i>one");

    ClickAt(At(150) + QPoint(0, 20));
    TypeText(" two");
    ShowAnotherTabAndReturn();
    ClickAt(At(150) + QPoint(0, 20));
    EXPECT_EQ(Shown<CommentTextEdit>().at(0)->toPlainText(), "<i>one two");
}

} // namespace
