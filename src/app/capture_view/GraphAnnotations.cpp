#include "app/capture_view/GraphAnnotations.h"

#include "app/capture_view/ChannelRows.h"
#include "ui/annotations/AnnotationsStack.h"
#include "ui/annotations/overlays/CommentDecoration.h"
#include "ui/annotations/overlays/MeasurementDecoration.h"
#include "ui/annotations/overlays/TimingMarkerDecoration.h"
#include "ui/annotations/readout/ChannelMeasurementWidget.h"
#include "ui/waveform/graph/DigitalGraph.h"
#include "ui/waveform/view/ViewState.h"

#include <QEvent>
#include <QLayout>
#include <QTimer>

#include <utility>

GraphAnnotations::GraphAnnotations(QWidget* view, QWidget* folderParent, ViewState* viewState, ApiInterface* api,
                                   const ChannelRows& rows)
    : mView(view), mViewState(viewState), mApi(api), mRows(rows),
      mRowRect([this](const Channel& channel, bool whole) { return GetGraphRect(channel, whole); }),
      mStack(new AnnotationsStack(folderParent, viewState, api)), mInstantaneous(viewState, api, mRowRect, view)
{
    connect(mStack, &AnnotationsStack::RequestForTimingMarker, this, &GraphAnnotations::CreateTimingMarkerSlot);
    connect(mStack, &AnnotationsStack::RequestForMeasurement, this, &GraphAnnotations::CreateMeasurementSlot);
    connect(mStack, &AnnotationsStack::RequestForComment, this, &GraphAnnotations::CreateCommentSlot);

    using Manager = InstantaneousMeasurementManager;
    connect(&mInstantaneous, &Manager::SaveAsMeasurement, mStack, &AnnotationsStack::AddMeasurementAnnotation);
    connect(&mInstantaneous, &Manager::UpdateAnnotationMeasurement, mStack,
            &AnnotationsStack::UpdateAnnotationMeasurementSlot);
    connect(&mInstantaneous, &Manager::UpdateAnnotationVisibility, mStack,
            &AnnotationsStack::UpdateAnnotationVisibilitySlot);

    mViewState->AddClient([this] { UpdateInstantaneousMeasurement(); });
}

void GraphAnnotations::SetSession(const std::shared_ptr<Session>& session)
{
    CancelEditing();
    mLastMousePosition.reset();
    mPressPosition.reset();
    mInstantaneous.SetSession(session);
    mStack->SetSession(session);
}

void GraphAnnotations::RowsChanged()
{
    for (const ChannelRow& row : mRows)
        row.mGraph->installEventFilter(this);
    mInstantaneous.GetMeasurementWidget()->raise();
    for (GraphDecoration* decoration : mDecorations)
        decoration->raise();

    // The rows have their new places only after the next layout.
    QTimer::singleShot(0, this, [this] {
        mView->layout()->activate();
        for (GraphDecoration* decoration : mDecorations)
            decoration->UpdatePosition();
    });
}

// The view hears of no move outside its graphs and its ruler, so it would never learn that the mouse has left.
bool GraphAnnotations::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Leave && !mInstantaneous.IsMenuOpen()) {
        mLastMousePosition.reset();
        SetHovered(mEditing);
        mInstantaneous.HideWidget();
    }
    return false;
}

QRect GraphAnnotations::GetGraphRect(const Channel& channel, bool whole) const
{
    if (whole)
        return mRows.GetGraphAreaRect();
    const ChannelRow* row = mRows.Find(channel);
    return row && row->IsShown() ? row->mGraph->geometry() : QRect();
}

void GraphAnnotations::CreateTimingMarkerSlot(TimingMarkerAnnotationWidget* entry,
                                              TimingMarkerAnnotationWidget::UpdateSlot updateSlot, bool alreadyOnScreen,
                                              std::int64_t sample, const std::string& name)
{
    auto* marker = new TimingMarkerDecoration(mViewState, mView, mRowRect);
    marker->SetName(QString::fromStdString(name));
    if (alreadyOnScreen)
        marker->SetSample(sample);
    connect(marker, &TimingMarkerDecoration::TimingMarkerUpdate, entry, updateSlot);
    AddDecoration(entry, marker);
}

void GraphAnnotations::CreateMeasurementSlot(MeasurementAnnotationWidget* entry, bool alreadyOnScreen)
{
    using Entry = MeasurementAnnotationWidget;
    auto* overlay = new MeasurementDecoration(mViewState, mView, mRowRect, entry->GetMeasurement());
    if (const auto record = entry->GetMeasurement().lock(); record && record->HasChannel())
        overlay->SetMeasurement(record->GetLeftSample(), record->GetRightSample(), record->GetChannel());
    connect(overlay, &MeasurementDecoration::UpdateMeasurement, entry, &Entry::UpdateMeasurementSlot);
    connect(overlay, &MeasurementDecoration::DeleteMeasurement, entry, &Entry::DeleteRequest);
    connect(entry, &Entry::UpdateDecoration, overlay, &MeasurementDecoration::UpdateDecorationSlot);
    AddDecoration(entry, overlay);
    if (!alreadyOnScreen)
        StartEditingDisplayWidgetSlot(overlay);
}

void GraphAnnotations::CreateCommentSlot(CommentAnnotationWidget* entry, bool alreadyOnScreen)
{
    const auto record = entry->GetComment().lock();
    if (!record)
        return;

    using Entry = CommentAnnotationWidget;
    auto* overlay = new CommentDecoration(mViewState, mView, mRowRect, record->GetCommentType());
    if (alreadyOnScreen)
        overlay->SetFromComment(record->GetTextAnchor(), record->GetAnchor1(), record->GetAnchor2(), record->GetText());
    connect(overlay, &CommentDecoration::UpdateSampleInfo, entry, &Entry::UpdateSampleSlot);
    connect(overlay, &CommentDecoration::UpdateAnchor1, entry, &Entry::UpdateAnchor1Slot);
    connect(overlay, &CommentDecoration::UpdateAnchor2, entry, &Entry::UpdateAnchor2Slot);
    AddDecoration(entry, overlay);
    if (!alreadyOnScreen)
        StartEditingDisplayWidgetSlot(overlay);
}

void GraphAnnotations::AddDecoration(AnnotationWidget* entry, GraphDecoration* decoration)
{
    entry->AddDecoration(decoration);
    mDecorations.push_back(decoration);
    mViewState->AddDecorationClient(decoration, [decoration] { decoration->UpdatePosition(); });
    // Unique, because a pair of markers comes here twice.
    connect(entry, &AnnotationWidget::StartEditingDecoration, this, &GraphAnnotations::StartEditingDisplayWidgetSlot,
            Qt::UniqueConnection);
    connect(entry, &AnnotationWidget::DeleteDecoration, this, &GraphAnnotations::DeleteDecorationSlot,
            Qt::UniqueConnection);
    decoration->UpdatePosition();
}

void GraphAnnotations::DeleteDecorationSlot(GraphDecoration* decoration)
{
    if (mEditing == decoration)
        mEditing = nullptr;
    if (mHovered == decoration)
        mHovered = nullptr;
    std::erase(mDecorations, decoration);
    mViewState->RemoveDecorationClient(decoration);
    decoration->hide();
    // The request may have come from one of its own signals.
    decoration->deleteLater();
}

void GraphAnnotations::StartEditingDisplayWidgetSlot(GraphDecoration* decoration)
{
    if (mEditing != decoration)
        CancelEditing();
    mEditing = decoration;
    SetHovered(decoration);
    decoration->MousePressed({});
    mInstantaneous.HideWidget();
}

void GraphAnnotations::CancelEditing()
{
    SetHovered(nullptr);
    if (GraphDecoration* decoration = std::exchange(mEditing, nullptr))
        decoration->Deactivate();
}

void GraphAnnotations::SetHovered(GraphDecoration* decoration)
{
    if (mHovered && mHovered != decoration)
        mHovered->SetNormal();
    mHovered = decoration;
    if (mHovered)
        mHovered->SetHighlighted();
}
