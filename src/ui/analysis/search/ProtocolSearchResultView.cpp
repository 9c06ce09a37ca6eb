#include "ui/analysis/search/ProtocolSearchResultView.h"

#include "art/Palette.h"
#include "core/search/SearchQuery.h"
#include "ui/waveform/sidebar/SidebarScrollbar.h"
#include "ui/widgets/Picture.h"
#include "ui/widgets/PlainText.h"
#include "ui/widgets/UIUtilities.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

constexpr auto kLeftPicture = "protocol-search/left.png";
constexpr auto kRightPicture = "protocol-search/right.png";
constexpr int kTextMargin = 10;
constexpr int kScrollBarMargin = 2;

} // namespace

ProtocolSearchResultView::ProtocolSearchResultView(QWidget* parent)
    : QWidget(parent), mLineHeight(Picture(kLeftPicture).Height()), mScrollBar(new SidebarScrollbar(this))
{
    setFont(MakeFont("Lucida Grande", 11));
    setMouseTracking(true);
    mScrollBar->hide();
    connect(mScrollBar, &SidebarScrollbar::sliderMoveSignal, this, &ProtocolSearchResultView::SliderMovedSlot);
}

void ProtocolSearchResultView::ShowMatches(const std::shared_ptr<const SearchQuery>& query, std::uint64_t matchCount)
{
    const int count = static_cast<int>(std::min<std::uint64_t>(matchCount, std::numeric_limits<int>::max()));
    if (query == mQuery.lock() && count == mResultCount)
        return;
    mQuery = query;
    mResultCount = count;
    LoadPage();
    UpdateScrollBar();
}

void ProtocolSearchResultView::SetFirstLine(int line)
{
    mWantedFirstLine = std::max(line, 0);
    LoadPage();
    UpdateScrollBar();
}

int ProtocolSearchResultView::GetFirstLine() const
{
    return std::min(mWantedFirstLine, GetLastFirstLine());
}

void ProtocolSearchResultView::ScrollBy(int lines)
{
    SetFirstLine(std::min(GetFirstLine() + lines, GetLastFirstLine()));
    emit ScrolledSignal(GetFirstLine());
}

void ProtocolSearchResultView::SetSelection(std::uint64_t frameIndex, std::uint32_t analyzerIndex)
{
    mSelectedFrameIndex = frameIndex;
    mSelectedAnalyzerIndex = analyzerIndex;
    update();
}

QRect ProtocolSearchResultView::GetLineRect(int line) const
{
    return {0, line * mLineHeight, width(), mLineHeight};
}

int ProtocolSearchResultView::GetWholeLineCount() const
{
    return std::max(1, height() / mLineHeight);
}

int ProtocolSearchResultView::GetLastFirstLine() const
{
    return std::max(0, mResultCount - GetWholeLineCount());
}

// The slider stays where the mouse has put it.
void ProtocolSearchResultView::SliderMovedSlot(int position, int topPosition, int bottomPosition)
{
    if (bottomPosition <= topPosition)
        return;
    mWantedFirstLine =
        static_cast<int>(std::int64_t{position - topPosition} * GetLastFirstLine() / (bottomPosition - topPosition));
    LoadPage();
    emit ScrolledSignal(GetFirstLine());
}

void ProtocolSearchResultView::LoadPage()
{
    const std::shared_ptr<const SearchQuery> query = mQuery.lock();
    mPage = query ? query->GetMatches(GetFirstLine(), GetWholeLineCount() + 1) : std::vector<SearchMatch>();
    update();
}

void ProtocolSearchResultView::UpdateScrollBar()
{
    mScrollBar->setVisible(GetLastFirstLine() > 0);
    mScrollBar->SetSliderRangeSlot(0, mResultCount, GetWholeLineCount());
    mScrollBar->SetSliderLocation(GetFirstLine(), 0, mResultCount);
}

void ProtocolSearchResultView::resizeEvent(QResizeEvent*)
{
    mScrollBar->setGeometry(width() - mScrollBar->width() - 1, kScrollBarMargin, mScrollBar->width(),
                            height() - 2 * kScrollBarMargin);
    LoadPage();
    UpdateScrollBar();
}

const char* ProtocolSearchResultView::BackgroundOf(int line) const
{
    if (line < std::ssize(mPage)) {
        if (IsSelected(mPage[line]))
            return "protocol-search/selected.png";
        if (line == mHoveredLine)
            return "protocol-search/hover.png";
    }
    // The stripes move with the matches, which shows the scrolling where all the texts are alike.
    return (GetFirstLine() ^ line) & 1 ? "protocol-search/dark_gray.png" : "protocol-search/light_gray.png";
}

bool ProtocolSearchResultView::IsSelected(const SearchMatch& match) const
{
    return match.mFrameIndex == mSelectedFrameIndex && match.mAnalyzerIndex == mSelectedAnalyzerIndex;
}

void ProtocolSearchResultView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const Picture left(kLeftPicture);
    const Picture right(kRightPicture);
    const int rightMargin = mScrollBar->isHidden() ? kTextMargin : mScrollBar->width();

    for (int line = 0; line <= GetWholeLineCount(); ++line) {
        const QRect area = GetLineRect(line);
        Picture(BackgroundOf(line)).DrawScaled(painter, area);
        left.Draw(painter, area.topLeft());
        right.Draw(painter, width() - right.Width(), area.top());
        if (line >= std::ssize(mPage))
            continue;

        const QRect textArea = area.adjusted(kTextMargin, 0, -rightMargin, 0);
        const QString text = QString::fromStdString(mPage[line].mText);
        painter.setPen(IsSelected(mPage[line]) ? Palette::OnDarkStrong : Palette::OnDark);
        painter.drawText(textArea, Qt::AlignVCenter | Qt::TextSingleLine,
                         fontMetrics().elidedText(text, Qt::ElideRight, textArea.width(), Qt::TextSingleLine));
    }
}

std::optional<int> ProtocolSearchResultView::FilledLineAt(QPoint position) const
{
    const int line = position.y() / mLineHeight;
    return rect().contains(position) && line < std::ssize(mPage) ? std::optional(line) : std::nullopt;
}

bool ProtocolSearchResultView::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);

    const auto* help = static_cast<QHelpEvent*>(event);
    if (const std::optional<int> line = FilledLineAt(help->pos())) {
        QToolTip::showText(help->globalPos(), PlainToolTip(QString::fromStdString(mPage[*line].mText)), this,
                           GetLineRect(*line));
    }
    return true;
}

void ProtocolSearchResultView::mousePressEvent(QMouseEvent* event)
{
    const std::optional<int> line = FilledLineAt(event->pos());
    if (event->button() != Qt::LeftButton || !line)
        return;
    mPressedMatch = mPage[*line];
    SetSelection(mPressedMatch->mFrameIndex, mPressedMatch->mAnalyzerIndex);
}

void ProtocolSearchResultView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && mPressedMatch)
        emit ItemSelectedSignal(*std::exchange(mPressedMatch, std::nullopt));
}

void ProtocolSearchResultView::mouseMoveEvent(QMouseEvent* event)
{
    SetHoveredLine(FilledLineAt(event->pos()));
}

void ProtocolSearchResultView::leaveEvent(QEvent*)
{
    SetHoveredLine(std::nullopt);
}

void ProtocolSearchResultView::SetHoveredLine(std::optional<int> line)
{
    if (std::exchange(mHoveredLine, line) != line)
        update();
}
