#include "ui/waveform/ruler/TimingArrow.h"

#include "ui/waveform/ruler/RulerTicks.h"
#include "ui/widgets/UIUtilities.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr int kTickX = 5;
constexpr int kMinimumWidth = 50;
constexpr QColor kMajorTextColor{135, 135, 135};
constexpr QColor kMinorTextColor{99, 99, 99};

} // namespace

TimingArrow::TimingArrow(QWidget* parent, const QString& shortTickPath, const QString& tallTickPath, int height)
    : QWidget(parent), mShortTick(shortTickPath), mTallTick(tallTickPath), mHeight(height)
{
    setFont(MakeFont("Lucida Grande", 11));
    setMinimumWidth(kMinimumWidth);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TimingArrow::SetTick(bool major, const QString& text, int x)
{
    if (major != mMajor || text != mText) {
        mMajor = major;
        mText = text;
        mTextEnd = GetTextOrigin().x() + MeasureText(mText);
    }
    // Wide enough for its text however long, which the widget would cut otherwise.
    setGeometry(x - kTickX, 0, std::max(GetTextWidth(), mTextEnd), mHeight);
    update();
}

int TimingArrow::GetTextWidth() const
{
    std::optional<int>& width = mMajor ? mMajorTextWidth : mMinorTextWidth;
    if (!width)
        width = fontMetrics().horizontalAdvance(mMajor ? QStringLiteral("999 s : 999 ms : 999 \u00b5s : 999 ns :999 ps")
                                                       : QStringLiteral("-2.0 ms"));
    return *width;
}

int TimingArrow::MeasureText(const QString& text) const
{
    return fontMetrics().horizontalAdvance(text);
}

QRect TimingArrow::GetTextRect() const
{
    if (mText.isEmpty())
        return {};
    const QFontMetrics metrics = fontMetrics();
    const QPoint origin = pos() + GetTextOrigin();
    return {origin.x(), origin.y() - metrics.ascent(), metrics.horizontalAdvance(mText), metrics.height()};
}

QPoint TimingArrow::GetTextOrigin() const
{
    if (mMajor)
        return {kTickX + kMajorLabelX, height() - mTallTick.Height() + 8};
    return {kTickX + kMinorLabelX, height() - mShortTick.Height() - 4};
}

void TimingArrow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (mMajor) {
        painter.setPen(kMajorTextColor);
        painter.drawText(GetTextOrigin(), mText);
        mTallTick.Draw(painter, kTickX, height() - mTallTick.Height() - 1);
    } else if (!mText.isEmpty()) {
        painter.setPen(kMinorTextColor);
        painter.drawText(GetTextOrigin(), mText);
        mShortTick.Draw(painter, kTickX, height() - mShortTick.Height() - 1);
    }
}
