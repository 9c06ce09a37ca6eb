#include "ui/widgets/Popover.h"

#include "art/Palette.h"
#include "ui/widgets/UIUtilities.h"
#include "ui/widgets/VorskStretchableButton.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScreen>

#include <algorithm>

namespace {

Picture FramePicture(const QString& name)
{
    return Picture("Popover/" + name + ".png");
}

QRect AvailableDesktop()
{
    QRect desktop;
    for (const QScreen* screen : QGuiApplication::screens())
        desktop |= screen->availableGeometry();
    return desktop;
}

void DrawBody(QPainter& painter, const QRect& body)
{
    const Picture border = FramePicture("border");
    const Picture fill = FramePicture("fill");
    const int corner = FramePicture("upper_left").Width();
    const int line = border.Width();

    // Two overlapping bands cover all but the corners.
    const QRect tall = body.adjusted(corner, 0, -corner, 0);
    const QRect wide = body.adjusted(0, corner, 0, -corner);
    border.DrawScaled(painter, tall);
    border.DrawScaled(painter, wide);
    fill.DrawTiled(painter, tall.adjusted(0, line, 0, -line));
    fill.DrawTiled(painter, wide.adjusted(line, 0, -line, 0));

    FramePicture("upper_left").Draw(painter, body.left(), body.top());
    FramePicture("upper_right").Draw(painter, tall.right() + 1, body.top());
    FramePicture("lower_left").Draw(painter, body.left(), wide.bottom() + 1);
    FramePicture("lower_right").Draw(painter, tall.right() + 1, wide.bottom() + 1);
}

// Maps the window's left edge onto the edge with the pin.
QTransform PinTransform(PinSide side, QSize window)
{
    switch (side) {
    case PinSide::Right:
        return QTransform(-1, 0, 0, 1, window.width(), 0);
    case PinSide::Top:
        return QTransform(0, 1, 1, 0, 0, 0);
    case PinSide::Bottom:
        return QTransform(0, -1, 1, 0, 0, window.height());
    default:
        return {};
    }
}

} // namespace

Popover::Popover(QWidget* anchor, PinSide preferredSide, PinPosition position)
    : AnchoredPopup(anchor), mContentLayout(new QVBoxLayout(this)), mPreferredSide(preferredSide), mSide(preferredSide),
      mPosition(position)
{
    setAttribute(Qt::WA_TranslucentBackground);
    SetMargin(10);
}

void Popover::SetMargin(int margin)
{
    SetContentsMargins(margin, margin, margin, margin);
}

void Popover::SetContentsMargins(int left, int top, int right, int bottom)
{
    mMargins = {left, top, right, bottom};
    ApplyMargins();
}

void Popover::UpdatePosition()
{
    // A change of side resizes the window, which would lead here again.
    if (mPlacing)
        return;
    const QScopedValueRollback placing(mPlacing, true);

    const QRect anchor = GlobalRect(*parentWidget());
    const auto [geometry, side] = PlacePopover(anchor, size().shrunkBy(PinMargins(mSide)), AvailableDesktop(),
                                               mPreferredSide, mPosition, FramePicture("pin").Size());
    if (side != mSide) {
        mSide = side;
        ApplyMargins();
        mContentLayout->activate();
        resize(geometry.size());
    }
    move(geometry.topLeft());

    mPinCenter = IsSideways(side) ? anchor.top() + anchor.height() / 2 - geometry.top()
                                  : anchor.left() + anchor.width() / 2 - geometry.left();
    setMask(PaintedRegion(size(), [this](QPainter& painter) { DrawFrame(painter); }));
    update();
}

VorskStretchableButton* Popover::CreateActionButton(const QString& text)
{
    const QString clear = "menu_action/clear.png";
    auto* button = new VorskStretchableButton(nullptr, SlicePaths::In("menu_action"));
    button->SetNormalImages({clear, clear, clear});
    button->SetDisabledImages({clear, clear, clear});
    button->SetText(text);
    button->SetTextColor(Palette::OnLight);
    button->SetHoverTextColor(Palette::OnDarkStrong);
    button->SetDisabledTextColor(Palette::OnLightDisabled);
    button->SetTextAlignLeft(true);
    button->SetMargin(3);
    button->SetFont("Lucida Grande", 12);
    button->setMaximumHeight(button->minimumHeight());
    return button;
}

QLabel* Popover::CreateSeparator()
{
    auto* separator = new QLabel;
    separator->setPixmap(Picture("menu_action/break.png").Pixmap(1));
    separator->setScaledContents(true);
    separator->setMaximumHeight(1);
    return separator;
}

void Popover::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Without a compositor, whatever the frame leaves half transparent inside the mask would turn dark.
    painter.setClipRegion(mask());
    painter.fillRect(rect(), Palette::Border);
    DrawFrame(painter);
}

void Popover::resizeEvent(QResizeEvent*)
{
    UpdatePosition();
}

void Popover::ApplyMargins()
{
    mContentLayout->setContentsMargins(mMargins + PinMargins(mSide));
}

void Popover::DrawFrame(QPainter& painter) const
{
    DrawBody(painter, rect().marginsRemoved(PinMargins(mSide)));

    const Picture pin = FramePicture("pin");
    const int corner = FramePicture("upper_left").Width();
    const int lastStart = (IsSideways(mSide) ? height() : width()) - corner - pin.Height();
    painter.setTransform(PinTransform(mSide, size()), true);
    pin.Draw(painter, 0, std::max(corner, std::min(mPinCenter - pin.Height() / 2, lastStart)));
}
