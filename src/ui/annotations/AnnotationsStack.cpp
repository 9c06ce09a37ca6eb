#include "ui/annotations/AnnotationsStack.h"

#include "core/ApiInterface.h"
#include "core/annotations/Bookmark.h"
#include "core/annotations/TimingMarkerAnnotation.h"
#include "core/session/Session.h"
#include "ui/annotations/list/BookmarkWidget.h"
#include "ui/annotations/list/InstantaneousAnnotationWidget.h"
#include "ui/waveform/sidebar/SidebarList.h"
#include "ui/waveform/view/ViewState.h"
#include "ui/widgets/ButtonMenu.h"
#include "ui/widgets/MenuPopover.h"
#include "ui/widgets/VorskBitmapButton.h"

#include <QAction>
#include <QBoxLayout>

#include <algorithm>
#include <functional>
#include <map>
#include <utility>

namespace {
constexpr int kLetterCount = 26;
constexpr auto kAddPicture = "buttons/analyzer_stack/normal.png";
constexpr auto kAddHoverPicture = "buttons/analyzer_stack/over.png";
} // namespace

AnnotationsStack::AnnotationsStack(QWidget* parent, const ViewState* viewState, ApiInterface* api)
    : SidebarFolder(parent, "Annotations", false), mViewState(viewState), mApiInterface(api),
      mAddButton(new VorskBitmapButton(mHeader, kAddPicture, kAddPicture, kAddHoverPicture, kAddHoverPicture)),
      mList(new SidebarList(mBody))
{
    mAddButton->setObjectName("AddAnnotationButton");
    mAddButton->setToolTip("Add Measurement");
    connect(mAddButton, &VorskButton::mouseDown, this, &AnnotationsStack::AddButtonDownSlot);
    mHeaderLayout->addWidget(mAddButton, 0, Qt::AlignVCenter);
    mHeaderLayout->addSpacing(5);
    mHeaderWidgets.push_back(mAddButton);

    mBodyLayout->addWidget(mList);
}

void AnnotationsStack::SetSession(std::shared_ptr<Session> session)
{
    RemoveAnnotations();
    if (mInstantaneousWidget)
        mInstantaneousWidget->ClearMeasurement();

    mSession = std::move(session);
    if (mSession)
        LoadAnnotationsFromSession();
    else if (mInstantaneousWidget)
        mInstantaneousWidget->SetExpanded(false);
    mList->SetSession(mSession);
}

void AnnotationsStack::AddBookmarkAnnotation(const std::weak_ptr<Bookmark>& record)
{
    if (!mSession)
        return;
    const bool isNew = record.expired();
    std::int64_t first = 0;
    std::int64_t last = 0;
    mViewState->GetVisibleRange(first, last);
    const auto bookmark = isNew ? mSession->AddBookmark(first, last) : record.lock();
    AddRangeEntry(new BookmarkWidget(bookmark, mApiInterface->GetSampleRate()), isNew);
}

void AnnotationsStack::AddTimingMarkerAnnotation(const std::weak_ptr<TimingMarkerAnnotation>& record)
{
    if (!mSession)
        return;
    const bool isNew = record.expired();
    const auto pair = isNew ? mSession->AddTimingMarkerPair() : record.lock();
    if (isNew)
        NameMarkers(*pair);
    ++mTimingMarkerCount;

    using Entry = TimingMarkerAnnotationWidget;
    auto* entry = new Entry(pair, mApiInterface->GetSampleRate());
    AddRangeEntry(entry, isNew);
    emit RequestForTimingMarker(entry, &Entry::T1UpdatedSlot, pair->IsT1Placed(), pair->GetT1(), pair->GetT1Name());
    emit RequestForTimingMarker(entry, &Entry::T2UpdatedSlot, pair->IsT2Placed(), pair->GetT2(), pair->GetT2Name());
}

void AnnotationsStack::AddMeasurementAnnotation(const std::weak_ptr<ChannelMeasurement>& record)
{
    if (!mSession)
        return;
    const bool isNew = record.expired();
    auto* entry = new MeasurementAnnotationWidget(isNew ? mSession->AddMeasurement(mApiInterface) : record.lock());
    AddRangeEntry(entry, isNew);
    emit RequestForMeasurement(entry, !isNew);
}

void AnnotationsStack::AddCommentAnnotation(CommentType type, const std::weak_ptr<CommentAnnotation>& record)
{
    if (!mSession)
        return;
    const bool isNew = record.expired();
    auto* entry = new CommentAnnotationWidget(isNew ? mSession->AddComment(type) : record.lock());
    connect(entry, &AnnotationWidget::Activated, this, &AnnotationsStack::JumpToPoint);
    AddEntry(entry, isNew);
    emit RequestForComment(entry, !isNew);
}

void AnnotationsStack::DeleteAnnotation(AnnotationWidget* entry)
{
    entry->RemoveRecord(*mSession);
    RemoveEntry(entry);
}

void AnnotationsStack::DeleteAnnotations()
{
    while (!mEntries.empty())
        DeleteAnnotation(mEntries.back());
}

void AnnotationsStack::UpdateAnnotationMeasurementSlot(const ChannelMeasurement& measurement)
{
    GetInstantaneousWidget().SetMeasurement(measurement);
}

void AnnotationsStack::UpdateAnnotationVisibilitySlot(bool visible)
{
    if (visible || mInstantaneousWidget)
        GetInstantaneousWidget().setVisible(visible);
}

// Many runs never put the cycle under the mouse into the folder, so its entry is made when it is first wanted. It
// heads the list, as if it had been there from the start, and is hidden until it is asked to show.
InstantaneousAnnotationWidget& AnnotationsStack::GetInstantaneousWidget()
{
    if (!mInstantaneousWidget) {
        mInstantaneousWidget = new InstantaneousAnnotationWidget(mList->EntryLayout()->parentWidget());
        mInstantaneousWidget->hide();
        connect(mInstantaneousWidget, &AnnotationWidget::ExpandedSignal, mList, &SidebarList::ScrollTo);
        mList->EntryLayout()->insertWidget(0, mInstantaneousWidget);
    }
    return *mInstantaneousWidget;
}

void AnnotationsStack::ClosePopoverSlot()
{
    if (mMenu)
        mMenu->close();
    for (AnnotationWidget* entry : mEntries)
        entry->ClosePopoverSlot();
}

void AnnotationsStack::AddButtonDownSlot()
{
    mMenu = CreateButtonMenu(*mAddButton);
    const auto add = [this](const QString& text, std::function<void()> command) {
        AddMenuCommand(*mMenu, text, std::move(command))->setEnabled(mSession != nullptr);
    };
    add("Bookmark", [this] { AddBookmarkAnnotation(); });
    add("Timing Marker Pair", [this] { AddTimingMarkerAnnotation(); });
    add("Measurement", [this] { AddMeasurementAnnotation(); });
    mMenu->AddSeparator();
    add("Remove all annotations", [this] { DeleteAnnotations(); });
    mMenu->show();
}

void AnnotationsStack::AddEntry(AnnotationWidget* entry, bool isNew)
{
    connect(entry, &AnnotationWidget::DeleteAnnotation, this, &AnnotationsStack::DeleteAnnotation);
    mEntries.push_back(entry);
    AddToList(entry);
    if (isNew)
        mList->ScrollToEnd();
}

void AnnotationsStack::AddRangeEntry(AnnotationWidget* entry, bool isNew)
{
    connect(entry, &AnnotationWidget::Activated, this, &AnnotationsStack::RelayJump);
    AddEntry(entry, isNew);
}

void AnnotationsStack::AddToList(AnnotationWidget* entry)
{
    connect(entry, &AnnotationWidget::ExpandedSignal, mList, &SidebarList::ScrollTo);
    mList->EntryLayout()->addWidget(entry);
    entry->show();
}

void AnnotationsStack::RemoveEntry(AnnotationWidget* entry)
{
    std::erase(mEntries, entry);
    entry->disconnect(this);
    entry->Retire();
    mList->EntryLayout()->removeWidget(entry);
}

void AnnotationsStack::RemoveAnnotations()
{
    while (!mEntries.empty())
        RemoveEntry(mEntries.back());
}

void AnnotationsStack::LoadAnnotationsFromSession()
{
    std::multimap<std::int32_t, std::function<void()>> additions;
    const auto collect = [&additions](const auto& list, auto add) {
        for (const auto& entry : list)
            additions.emplace(entry.second, [add, record = entry.first] { add(record); });
    };
    collect(mSession->GetComments(),
            [this](const auto& record) { AddCommentAnnotation(record->GetCommentType(), record); });
    collect(mSession->GetBookmarks(), [this](const auto& record) { AddBookmarkAnnotation(record); });
    collect(mSession->GetMeasurements(), [this](const auto& record) { AddMeasurementAnnotation(record); });
    collect(mSession->GetTimingMarkers(), [this](const auto& record) { AddTimingMarkerAnnotation(record); });

    mTimingMarkerCount = 0;
    for (const auto& [number, add] : additions)
        add();
}

void AnnotationsStack::NameMarkers(TimingMarkerAnnotation& pair)
{
    const auto name = [this](char digit) {
        return std::string{static_cast<char>('A' + mTimingMarkerCount % kLetterCount), digit};
    };
    const auto hasName = [&](const auto& entry) { return entry.first->GetT1Name() == name('1'); };
    // The count starts anew from the number of pairs each time the session is shown, and some may have been deleted.
    for (int tries = 0; tries < kLetterCount && std::ranges::any_of(mSession->GetTimingMarkers(), hasName); ++tries)
        ++mTimingMarkerCount;
    pair.SetT1Name(name('1'));
    pair.SetT2Name(name('2'));
}

void AnnotationsStack::RelayJump(std::int64_t from, std::int64_t to)
{
    // A bookmarked view may reach past the data, but only a damaged file names samples that are far from it.
    const SampleRange capture = mViewState->GetCaptureRange();
    const auto limit = [&capture](std::int64_t sample) {
        return std::clamp(sample, capture.mStart - capture.Length(), capture.mNewest + capture.Length());
    };
    emit JumpToRange(limit(std::min(from, to)), limit(std::max(from, to)));
}
