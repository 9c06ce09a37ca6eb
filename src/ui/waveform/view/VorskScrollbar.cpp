#include "ui/waveform/view/VorskScrollbar.h"

#include "ui/waveform/view/ViewState.h"
#include "ui/widgets/StretchablePixmap.h"
#include "ui/widgets/VorskBitmapButton.h"
#include "ui/widgets/VorskStretchableButton.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The slider's travel reaches one pixel into each button.
constexpr int kInset = -1;

QString PicturePath(const QString& part, const QString& state)
{
    return QStringLiteral("scrollbar-horizontal/%1/%2.png").arg(part, state);
}

SlicePaths Slices(const QString& part, const QString& state)
{
    return {PicturePath(part + "_left", state), PicturePath(part + "_center", state),
            PicturePath(part + "_right", state)};
}

VorskBitmapButton* CreateArrowButton(const QString& part, const QString& objectName)
{
    auto* button = new VorskBitmapButton(nullptr, PicturePath(part, "normal"), PicturePath(part, "normal"),
                                         PicturePath(part, "hover"), PicturePath(part, "down"));
    button->setObjectName(objectName);
    return button;
}

double Fraction(double value)
{
    return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
}

} // namespace

VorskScrollbar::VorskScrollbar(QWidget* parent, ViewState* viewState)
    : QWidget(parent), mViewState(viewState), mLeftButton(CreateArrowButton("button_left", "VorskScrollBarLeft")),
      mRightButton(CreateArrowButton("button_right", "VorskScrollBarRight")),
      mTray(std::make_unique<StretchablePixmap>(Slices("tray", "normal"))),
      mSlider(new VorskStretchableButton(this, Slices("slider", "normal")))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(mLeftButton);
    layout->addStretch(1);
    layout->addWidget(mRightButton);
    setMinimumWidth(140);

    mSlider->setObjectName("VorskScrollBarSlider");
    mSlider->SetHoverImages(Slices("slider", "over"));
    mSlider->SetDownImages(Slices("slider", "down"));
    mSlider->SetPropagateMouseEvents(true);
    mSlider->raise();
    PlaceSlider(1, 1);

    connect(mLeftButton, &VorskButton::mouseClicked, this, &VorskScrollbar::leftSlot);
    connect(mRightButton, &VorskButton::mouseClicked, this, &VorskScrollbar::rightSlot);
}

VorskScrollbar::~VorskScrollbar() = default;

void VorskScrollbar::SetSession(std::shared_ptr<Session> session)
{
    mSession = std::move(session);
    mDragging = mMovedByDrag = false;
    setEnabled(mSession != nullptr);
    mSlider->setVisible(mSession != nullptr);
}

void VorskScrollbar::ViewChanged()
{
    // A dragged slider already stands where the user put it.
    if (!std::exchange(mMovedByDrag, false))
        PlaceSliderFromView();
}

void VorskScrollbar::PlaceSliderFromView()
{
    if (!mSession)
        return;
    double position = 0;
    double size = 0;
    mViewState->GetSliderPositionAndSize(position, size);
    PlaceSlider(position, size);
}

void VorskScrollbar::PlaceSlider(double position, double size)
{
    const int travel = GetTravelEnd() - GetTravelStart();
    const int length = std::max(static_cast<int>(travel * Fraction(size)), mSlider->GetMinimumWidth());
    const int x = GetTravelStart() + static_cast<int>((travel - length) * Fraction(position));
    mSlider->setGeometry(x, 0, length, mSlider->minimumHeight());
}

void VorskScrollbar::GetSliderPosition(int& start, int& end, int& travel) const
{
    start = mSlider->x() - GetTravelStart();
    end = start + mSlider->width();
    travel = GetTravelEnd() - GetTravelStart();
}

double VorskScrollbar::sliderValue() const
{
    const int room = GetTravelEnd() - GetTravelStart() - mSlider->width();
    return room > 0 ? static_cast<double>(mSlider->x() - GetTravelStart()) / room : 0.0;
}

void VorskScrollbar::leftSlot()
{
    emit leftSignal();
}

void VorskScrollbar::rightSlot()
{
    emit rightSignal();
}

void VorskScrollbar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int x = event->position().toPoint().x();
    const int sliderEnd = mSlider->x() + mSlider->width();
    if (x >= mSlider->x() && x < sliderEnd) {
        mDragging = true;
        mGrabOffset = x - mSlider->x();
        emit sliderDownSignal();
    } else if (x >= GetTravelStart() && x < mSlider->x()) {
        emit leftTraySignal();
    } else if (x > sliderEnd && x < GetTravelEnd()) {
        emit rightTraySignal();
    }
}

void VorskScrollbar::mouseMoveEvent(QMouseEvent* event)
{
    if (!mDragging)
        return;
    // Not std::clamp: on a very narrow bar the upper limit lies below the lower one, and wins.
    const int wanted = std::max(event->position().toPoint().x() - mGrabOffset, GetTravelStart());
    mSlider->move(std::min(wanted, GetTravelEnd() - mSlider->width()), 0);
    mMovedByDrag = true;
    emit sliderMoveSignal();
}

void VorskScrollbar::mouseReleaseEvent(QMouseEvent*)
{
    mDragging = false;
}

void VorskScrollbar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    mTray->Draw(painter, {mLeftButton->width(), 0}, width() - mLeftButton->width() - mRightButton->width());
}

void VorskScrollbar::resizeEvent(QResizeEvent*)
{
    PlaceSliderFromView();
}

int VorskScrollbar::GetTravelStart() const
{
    return mLeftButton->width() + kInset;
}

int VorskScrollbar::GetTravelEnd() const
{
    return width() - mRightButton->width() - kInset;
}
