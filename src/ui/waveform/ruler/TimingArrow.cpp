#include "ui/waveform/ruler/TimingArrow.h"

#include "ui/widgets/UIUtilities.h"

#include <QPainter>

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
    mMajorTextWidth = fontMetrics().horizontalAdvance(QStringLiteral("999 s : 999 ms : 999 \u00b5s : 999 ns :999 ps"));
    mMinorTextWidth = fontMetrics().horizontalAdvance(QStringLiteral("-2.0 ms"));
}

void TimingArrow::SetTexts(const QString& majorText, const QString& minorText, int x)
{
    mMajorText = majorText;
    mMinorText = minorText;
    setGeometry(x - kTickX, 0, GetTextWidth(), mHeight);
    update();
}

int TimingArrow::GetTextWidth() const
{
    return mMajorText.isEmpty() ? mMinorTextWidth : mMajorTextWidth;
}

void TimingArrow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!mMajorText.isEmpty()) {
        const int top = height() - mTallTick.Height();
        painter.setPen(kMajorTextColor);
        painter.drawText(kTickX + 3, top + 8, mMajorText);
        mTallTick.Draw(painter, kTickX, top - 1);
    }
    if (!mMinorText.isEmpty()) {
        const int top = height() - mShortTick.Height();
        painter.setPen(kMinorTextColor);
        painter.drawText(kTickX - 4, top - 4, mMinorText);
        mShortTick.Draw(painter, kTickX, top - 1);
    }
}
