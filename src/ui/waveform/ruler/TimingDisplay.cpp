#include "ui/waveform/ruler/TimingDisplay.h"

#include "ui/waveform/ruler/RulerTicks.h"
#include "ui/waveform/ruler/TimingArrow.h"
#include "ui/waveform/view/ViewState.h"
#include "ui/widgets/Picture.h"

#include <QPainter>

namespace {

constexpr int kRulerHeight = 48;

// The labels begin with a plus, which in our font is wider than the minus that they are measured with.
constexpr int kLabelGap = 6;

} // namespace

TimingDisplay::TimingDisplay(QWidget* parent, ViewState* viewState) : QWidget(parent), mViewState(viewState)
{
    setMinimumHeight(kRulerHeight);
    setMouseTracking(true);
    EnsureArrow(0);
    HideArrowsFrom(0);
}

void TimingDisplay::SetSession(std::shared_ptr<Session> session)
{
    mSession = std::move(session);
    if (!mSession)
        HideArrowsFrom(0);
}

void TimingDisplay::ViewStateChanged()
{
    if (!mSession)
        return;
    double left = 0;
    double right = 0;
    double secondsPerPixel = 0;
    mViewState->GetTimeAtPixel(width(), left, right, secondsPerPixel);
    UpdateTicks(left, secondsPerPixel);
}

void TimingDisplay::paintEvent(QPaintEvent*)
{
    const Picture top("timing_display/top.png");
    const Picture bottom("timing_display/bottom.png");
    QPainter painter(this);
    top.DrawScaled(painter, {0, 0, width(), top.Height()});
    bottom.DrawScaled(painter, {0, top.Height(), width(), bottom.Height()});
}

void TimingDisplay::UpdateTicks(double left, double secondsPerPixel)
{
    // With the whole ruler marked first, Qt need not add up the small areas that each moved tick leaves behind.
    update();
    std::size_t used = 0;
    const TimingArrow& measure = EnsureArrow(0);
    if (mLabelWidth == 0)
        mLabelWidth = measure.GetTextWidth() + kLabelGap;
    const auto labelWidth = [&measure](const QString& text) { return measure.MeasureText(text); };
    for (const RulerTick& tick : LayOutTicks(left, width(), secondsPerPixel, mLabelWidth, labelWidth)) {
        TimingArrow& arrow = EnsureArrow(used++);
        arrow.SetTick(tick.mMajor, tick.mText, tick.mX);
        arrow.show();
    }
    HideArrowsFrom(used);
}

TimingArrow& TimingDisplay::EnsureArrow(std::size_t index)
{
    while (mArrows.size() <= index)
        mArrows.push_back(
            new TimingArrow(this, "timing_display/arrow3.png", "timing_display/top_arrow.png", kRulerHeight));
    return *mArrows[index];
}

void TimingDisplay::HideArrowsFrom(std::size_t index)
{
    for (; index < mArrows.size(); ++index)
        mArrows[index]->hide();
}
