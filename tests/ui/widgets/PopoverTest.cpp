#include "ui/widgets/Popover.h"

#include "art/Palette.h"
#include "support/widgets/WidgetTest.h"
#include "ui/widgets/UIUtilities.h"
#include "ui/widgets/VorskButton.h"
#include "ui/widgets/VorskComboBox.h"
#include "ui/widgets/VorskComboBoxPopup.h"

#include <QBoxLayout>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QSignalSpy>

namespace {

TEST(PopoverPlacement, PrefersItsSideThenFallsBackAndSlides)
{
    using enum PinSide;
    using enum PinPosition;
    const struct {
        QPoint anchor;
        PinSide preferred;
        PinPosition position;
        QRect geometry;
        PinSide side;
    } cases[] = {
        {{500, 400}, Top, End, {332, 420, 200, 106}, Top},
        {{500, 400}, Bottom, Start, {488, 294, 200, 106}, Bottom},
        {{500, 400}, Left, Middle, {520, 360, 206, 100}, Left},
        {{500, 400}, Right, Start, {294, 388, 206, 100}, Right},
        {{40, 400}, Top, End, {0, 420, 200, 106}, Top},
        {{940, 400}, Top, Middle, {800, 420, 200, 106}, Top},
        {{500, 740}, Top, End, {520, 700, 206, 100}, Left},
        {{900, 740}, Top, End, {694, 700, 206, 100}, Right},
        {{500, 775}, Top, End, {332, 669, 200, 106}, Bottom},
        {{500, 15}, Left, Middle, {520, 0, 206, 100}, Left},
        {{500, 14}, Left, Middle, {410, 34, 200, 106}, Top},
        {{0, 0}, Right, Start, {-206, -12, 206, 100}, Right}, // nothing fits
    };
    // The desktop need not begin at the origin.
    for (const QPoint origin : {QPoint(0, 0), QPoint(-1000, 900), QPoint(300, -800)}) {
        for (const auto& [anchor, preferred, position, geometry, side] : cases) {
            SCOPED_TRACE(testing::Message() << anchor.x() << ", " << anchor.y() << " from " << origin.y());
            const PopoverPlacement placement = PlacePopover({origin + anchor, QSize(20, 20)}, {200, 100},
                                                            {origin, QSize(1000, 800)}, preferred, position, {7, 14});
            EXPECT_EQ(placement.geometry, geometry.translated(origin));
            EXPECT_EQ(placement.side, side);
        }
    }
}

class PopoverTest : public WidgetTest {
protected:
    PopoverTest()
    {
        mWindow.setGeometry(100, 100, 400, 300);
        mAnchor.setGeometry(200, 20, 20, 20);
        mBystander.setGeometry(10, 250, 20, 20);
        QObject::connect(&mAnchor, &VorskButton::mouseDown, [this] { mPopover = Open(mAnchor); });
        ShowAndActivate(mWindow);
        Click(mAnchor);
    }

    static Popover* Open(QWidget& anchor)
    {
        auto* popover = new Popover(&anchor, PinSide::Top, PinPosition::End);
        auto* contents = new VorskButton;
        contents->setFixedSize(120, 60);
        popover->ContentLayout()->addWidget(contents);
        popover->show();
        Settle();
        return popover;
    }

    static QWidget& Contents(const Popover& popover) { return *popover.ContentLayout()->itemAt(0)->widget(); }

    QWidget mWindow{nullptr, Qt::FramelessWindowHint};
    VorskButton mAnchor{&mWindow};
    VorskButton mBystander{&mWindow};
    QPointer<Popover> mPopover;
};

TEST_F(PopoverTest, AnOutsidePressClosesItAndIsSwallowedOnlyOnTheAnchor)
{
    const QSignalSpy hidden(mPopover, &Popover::aboutToHide);
    Click(Contents(*mPopover));
    ASSERT_TRUE(mPopover);
    Click(mAnchor);
    EXPECT_FALSE(mPopover);
    EXPECT_EQ(hidden.size(), 1);

    const QSignalSpy clicked(&mBystander, &VorskButton::mouseClicked);
    Click(mAnchor);
    mPopover->RemoveApplicationEventFilter();
    Click(mBystander);
    ASSERT_TRUE(mPopover);
    mPopover->InstallApplicationEventFilter();
    Click(mBystander);
    EXPECT_FALSE(mPopover);
    EXPECT_EQ(clicked.size(), 2);
}

TEST_F(PopoverTest, TheClosingPressDoesNotReachAWidgetThatTheClosingHides)
{
    const QSignalSpy pressed(&mBystander, &VorskButton::mouseDown);
    QObject::connect(mPopover, &Popover::aboutToHide, &mBystander, &QWidget::hide);
    Click(mBystander);
    EXPECT_FALSE(mPopover);
    EXPECT_EQ(pressed.size(), 0);
}

TEST_F(PopoverTest, EscapeClosesTheInnermostBeforeAnyShortcutSeesIt)
{
    QShortcut shortcut(Qt::Key_Escape, &mWindow);
    shortcut.setContext(Qt::ApplicationShortcut);
    const QSignalSpy activated(&shortcut, &QShortcut::activated);
    const QPointer<Popover> nested = Open(Contents(*mPopover));

    ShowAndActivate(*nested);
    TypeKey(Qt::Key_Escape);
    EXPECT_FALSE(nested);
    ASSERT_TRUE(mPopover);

    ShowAndActivate(mWindow);
    TypeKey(Qt::Key_Escape);
    EXPECT_FALSE(mPopover);
    EXPECT_EQ(activated.size(), 0);
    TypeKey(Qt::Key_Escape);
    EXPECT_EQ(activated.size(), 1);
}

TEST_F(PopoverTest, ANestedPopoverCountsAsInsideAndGoesWithItsOwner)
{
    QPointer<Popover> nested = Open(Contents(*mPopover));
    Click(Contents(*nested));
    ASSERT_TRUE(mPopover && nested);
    Click(*mPopover, QPoint(4, 20));
    EXPECT_FALSE(nested);
    ASSERT_TRUE(mPopover);

    nested = Open(Contents(*mPopover));
    mPopover->hide();
    Settle();
    EXPECT_FALSE(nested);
}

TEST_F(PopoverTest, ItFollowsItsAnchorAndTurnsAtTheScreensEdge)
{
    const QRect screen = mWindow.screen()->availableGeometry();
    const auto expectPinAt = [&](PinSide side, QPoint fromAnchorCenter) {
        Settle();
        EXPECT_EQ(mPopover->GetPinSide(), side);
        EXPECT_TRUE(screen.contains(GlobalRect(*mPopover)));
        EXPECT_EQ(Contents(*mPopover).geometry(), mPopover->rect() - PinMargins(side) - QMargins(10, 10, 10, 10));

        const QPoint pin = mPopover->mapFromGlobal(mAnchor.mapToGlobal(QPoint(10, 10)) + fromAnchorCenter);
        const QImage image = Snapshot(*mPopover);
        EXPECT_EQ(image.pixelColor(pin), Palette::Paper);
        // What is in the mask must be opaque, or a desktop without a compositor shows it dark.
        EXPECT_FALSE(mPopover->mask().contains(QPoint(0, 0)));
        for (const QRect& part : mPopover->mask())
            EXPECT_EQ(image.pixelColor(part.topLeft()).alpha(), 255);
    };
    expectPinAt(PinSide::Top, {0, 13});
    mWindow.move(screen.left() - 160, 150);
    expectPinAt(PinSide::Top, {0, 13});
    mWindow.move(100, screen.bottom() - 70);
    expectPinAt(PinSide::Left, {13, 0});
    mWindow.move(screen.right() - 260, screen.bottom() - 70);
    expectPinAt(PinSide::Right, {-14, 0});
    mAnchor.move(200, 45);
    expectPinAt(PinSide::Bottom, {0, -14});
}

TEST_F(PopoverTest, AComboBoxInsideReportsOnlyAPickedRow)
{
    auto* box = new VorskComboBox(nullptr, false);
    for (const char* unit : {"s", "ms", "ns"})
        box->addItem(unit);
    mPopover->ContentLayout()->addWidget(box);
    Settle();
    const QSignalSpy activated(box, &VorskComboBox::activated);
    const auto list = [&] { return box->findChild<VorskComboBoxPopup*>(); };

    Click(*box);
    ASSERT_TRUE(list());
    EXPECT_EQ(GlobalRect(*list()), QRect(GlobalRect(*box).bottomLeft(), QSize(box->width(), 41)));
    Click(*box);
    EXPECT_FALSE(list());
    EXPECT_EQ(activated.size(), 0);

    Click(*box);
    MoveMouse(*list(), QPoint(5, 30));
    Click(*list(), QPoint(5, 40)); // the border below the last row
    EXPECT_EQ(activated, QList<QVariantList>{{2}});
    EXPECT_EQ(box->currentIndex(), 2);
    ASSERT_TRUE(mPopover);
    EXPECT_FALSE(list());
    EXPECT_EXIT(box->setCurrentIndex(-1), testing::ExitedWithCode(1), "Item does not exist");
}

} // namespace
