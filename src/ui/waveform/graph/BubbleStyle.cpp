#include "ui/waveform/graph/BubbleStyle.h"

#include "ui/widgets/UIUtilities.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBodyTop = 4;
constexpr QColor kTextColor{99, 99, 99};

// Several screens of bubbles.
constexpr std::size_t kMostLaidOutTexts = 1024;

QFont MakeBubbleFont()
{
    QFont font = MakeFont("Proxima Nova", 10);
    // Then a text is as wide as its letters together, and can be measured without being shaped.
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// A control character would break the line, or leave a gap of its own choosing.
QChar Printable(QChar letter)
{
    return letter.category() == QChar::Other_Control ? QChar(u' ') : letter;
}

} // namespace

BubbleStyle::BubbleStyle() : mFont(MakeBubbleFont()), mMetrics(mFont) {}

int BubbleStyle::Baseline()
{
    if (!mBaseline)
        mBaseline = 14 - (kBoxHeight - QFontMetrics(mFont).height()) / 2;
    return *mBaseline;
}

int BubbleStyle::MeasureText(const std::string& text, std::int64_t limit) const
{
    double width = 0;
    for (const QChar letter : QString::fromStdString(text)) {
        width += mMetrics.horizontalAdvance(Printable(letter));
        if (width >= static_cast<double>(limit))
            break;
    }
    return static_cast<int>(std::lround(width));
}

void BubbleStyle::Prepare(QPainter& painter) const
{
    painter.setFont(mFont);
    painter.setPen(kTextColor);
}

void BubbleStyle::DrawBody(QPainter& painter, int left, int right, int top) const
{
    const int y = top + kBodyTop;
    const int centreLeft = left + mLeftPicture.Width();
    const int centreRight = right - mRightPicture.Width();
    mLeftPicture.Draw(painter, left, y);
    mCentrePicture.DrawScaled(painter, {centreLeft, y, centreRight - centreLeft, mCentrePicture.Height()});
    mRightPicture.Draw(painter, centreRight, y);
}

void BubbleStyle::DrawText(QPainter& painter, const std::string& text, int x, int top)
{
    if (mLaidOutTexts.size() >= kMostLaidOutTexts)
        mLaidOutTexts.clear();
    const auto [entry, isNew] = mLaidOutTexts.try_emplace(text);
    if (isNew) {
        QString letters = QString::fromStdString(text);
        std::ranges::transform(letters, letters.begin(), Printable);
        entry->second.setTextFormat(Qt::PlainText);
        entry->second.setText(letters);
    }
    painter.drawStaticText(QPointF(x, top + Baseline() - mMetrics.ascent()), entry->second);
}
