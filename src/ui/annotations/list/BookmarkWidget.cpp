#include "ui/annotations/list/BookmarkWidget.h"

#include "core/annotations/Bookmark.h"
#include "core/session/Session.h"
#include "foundation/NumberFormatting.h"
#include "ui/widgets/VorskStylableLabel.h"

BookmarkWidget::BookmarkWidget(const std::shared_ptr<Bookmark>& bookmark, double sampleRate)
    : AnnotationWidget("annotations_stack/bookmark_icon.png", bookmark->GetName()), mBookmark(bookmark)
{
    const auto [first, last] = bookmark->GetRange();
    const double time = (static_cast<double>(first) + static_cast<double>(last)) / 2 / sampleRate;
    VorskStylableLabel* timeLabel = AddDetailLine(15);
    timeLabel->setText(QString::fromStdString("@  " + GetFormattedNumber(time, "s", true, 3)));
    timeLabel->setIndent(10);
    SetExpanded(bookmark->IsExpanded());
}

void BookmarkWidget::RemoveRecord(Session& session)
{
    session.RemoveBookmark(mBookmark);
}

void BookmarkWidget::JumpToSample()
{
    if (const auto bookmark = mBookmark.lock())
        emit Activated(bookmark->GetRange().first, bookmark->GetRange().second);
}

void BookmarkWidget::TextChanged(const std::string& name)
{
    if (const auto bookmark = mBookmark.lock())
        bookmark->SetName(name);
}

void BookmarkWidget::ApplyExpandedState()
{
    if (const auto bookmark = mBookmark.lock())
        bookmark->SetExpanded(IsExpanded());
}
