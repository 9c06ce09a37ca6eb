#include "ui/annotations/overlays/CommentDecoration.h"

#include "ui/annotations/AnnotationColors.h"
#include "ui/annotations/overlays/CommentConnector.h"
#include "ui/annotations/overlays/CommentPicture.h"
#include "ui/annotations/overlays/CommentTextEdit.h"
#include "ui/waveform/view/ViewState.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace {
constexpr QSize kPointSize(11, 11);
constexpr QSize kNewBoxSize(130, 70);
constexpr QSize kSmallestBox(60, 60);
constexpr QSize kResizeCornerSize(20, 20);
constexpr int kTextMargin = 4;
} // namespace

CommentDecoration::CommentDecoration(const ViewState* viewState, QWidget* parent, RowRectCallback rowRect,
                                     CommentType type)
    : GraphDecoration(viewState, parent, std::move(rowRect)), mTextEdit(new CommentTextEdit(this))
{
    mAnchor1.mRect.setSize(kPointSize);
    mAnchor2.mRect.setSize(kPointSize);
    mTextAnchor.mRect.setSize(kNewBoxSize);
    Anchor& first = type == CommentType::TwoPoints ? mAnchor2 : type == CommentType::OnePoint ? mAnchor1 : mTextAnchor;
    first.mPlacing = true;

    setMouseTracking(true);
    mTextEdit->hide();
}

void CommentDecoration::SetFromComment(const Anchor& textAnchor, const Anchor& anchor1, const Anchor& anchor2,
                                       std::string text)
{
    mTextAnchor = textAnchor;
    mAnchor1 = anchor1;
    mAnchor2 = anchor2;
    mTextAnchor.mPlacing = mAnchor1.mPlacing = mAnchor2.mPlacing = false;
    mText = std::move(text);
    mTextEdit->setPlainText(QString::fromStdString(mText));
}

void CommentDecoration::UpdatePosition()
{
    setGeometry(GetGraphArea());
    for (Anchor* anchor : {&mTextAnchor, &mAnchor1, &mAnchor2}) {
        const QRect row = GetLocalRowRect(anchor->mChannel);
        anchor->mRect.moveTo(SampleToX(anchor->mSample), row.y() + qRound(row.height() * anchor->mVerticalPosition));
    }
    mTextEdit->setGeometry(mTextAnchor.mRect.adjusted(CommentPicture("text-drag-handle").Width(), 0, 0, 0));
    setVisible(GetAnchorBeingPlaced() || IsShown(mTextAnchor));
    update();
}

bool CommentDecoration::HitTest3(QPoint point) const
{
    const QPoint local = point - pos();
    return !isHidden() && rect().contains(local) &&
           (Hits(mTextAnchor, local) || Hits(mAnchor1, local) || Hits(mAnchor2, local));
}

void CommentDecoration::MousePressed(QPoint)
{
    if (!mTextAnchor.mPlaced)
        return;
    mTextEdit->show();
    mTextEdit->setFocus(Qt::OtherFocusReason);
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    update();
}

void CommentDecoration::MouseReleased()
{
    if (!mTextAnchor.mPlaced)
        return;
    mText = mTextEdit->toPlainText().toStdString();
    // Left to itself, Qt would hand the keyboard to whichever field comes next.
    mTextEdit->clearFocus();
    mTextEdit->hide();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    AnchorChanged(mTextAnchor);
}

void CommentDecoration::PlaceAt(const GraphPoint& point)
{
    Anchor* anchor = GetAnchorBeingPlaced();
    if (!anchor || point.mChannel == Channel())
        return;
    anchor->mSample = point.mSample;
    anchor->mChannel = point.mChannel;
    anchor->mVerticalPosition = point.mRowFraction;
    AnchorChanged(*anchor);
}

bool CommentDecoration::MoveTo(const GraphPoint& point)
{
    Anchor* anchor = GetAnchorBeingPlaced();
    if (!anchor)
        return Hits(mAnchor1, point.mPosition - pos()) || Hits(mAnchor2, point.mPosition - pos());
    if (point.mChannel == Channel())
        return true;

    PlaceAt(point);
    anchor->mPlacing = false;
    anchor->mPlaced = true;
    if (anchor == &mTextAnchor)
        MousePressed(point.mPosition);
    else
        (anchor == &mAnchor2 ? mAnchor1 : mTextAnchor).mPlacing = true;
    AnchorChanged(*anchor);
    return true;
}

void CommentDecoration::Deactivate()
{
    if (Anchor* anchor = GetAnchorBeingPlaced()) {
        anchor->mPlacing = false;
        AnchorChanged(*anchor);
    }
    MouseReleased();
}

void CommentDecoration::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->pos();
    const QRect& box = mTextAnchor.mRect;
    QRect resizeCorner(QPoint(), kResizeCornerSize);
    resizeCorner.moveBottomRight(box.bottomRight());

    if (Hits(mAnchor2, point))
        mDraggedAnchor = &mAnchor2;
    else if (Hits(mAnchor1, point))
        mDraggedAnchor = &mAnchor1;
    else if (QRect(box.topLeft(), CommentPicture("text-drag-handle").Size()).contains(point))
        mDraggedAnchor = &mTextAnchor;
    else if (resizeCorner.contains(point))
        mResizeOffset = box.bottomRight() - point;
    else
        event->ignore();
}

void CommentDecoration::mouseMoveEvent(QMouseEvent* event)
{
    // What is dropped out of sight could never be taken up again.
    const QPoint point(std::clamp(event->pos().x(), 0, std::max(0, width() - kPointSize.width())),
                       std::clamp(event->pos().y(), 0, std::max(0, height() - kPointSize.height())));
    if (mDraggedAnchor) {
        const QRect row = GetLocalRowRect(mDraggedAnchor->mChannel);
        mDraggedAnchor->mSample = mViewState->PixelToSample(x() + point.x());
        mDraggedAnchor->mVerticalPosition = static_cast<double>(point.y() - row.y()) / std::max(1, row.height());
        AnchorChanged(*mDraggedAnchor);
    } else if (mResizeOffset) {
        QRect& box = mTextAnchor.mRect;
        box.setBottomRight(point + *mResizeOffset);
        box.setSize(box.size().expandedTo(kSmallestBox));
        AnchorChanged(mTextAnchor);
    } else {
        event->ignore();
    }
}

void CommentDecoration::mouseReleaseEvent(QMouseEvent* event)
{
    event->setAccepted(mDraggedAnchor || mResizeOffset);
    mDraggedAnchor = nullptr;
    mResizeOffset.reset();
}

void CommentDecoration::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (const Anchor* anchor = GetAnchorBeingPlaced(); anchor && anchor->mChannel != Channel())
        Picture("annotations_stack/text_icon.png").Draw(painter, anchor->mRect.topLeft());

    if (IsShown(mTextAnchor)) {
        DrawTies(painter);
        const QRect& box = mTextAnchor.mRect;
        painter.fillRect(box, AnnotationColors::CommentBox);
        if (mTextEdit->isHidden()) {
            QTextOption option(Qt::AlignCenter);
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            painter.setPen(AnnotationColors::CommentText);
            painter.drawText(box.adjusted(kTextMargin, 0, -kTextMargin, 0), QString::fromStdString(mText), option);
        } else {
            CommentPicture("text-drag-handle").Draw(painter, box.topLeft());
        }
    }

    for (const Anchor* anchor : {&mAnchor1, &mAnchor2}) {
        if (IsShown(*anchor))
            CommentPicture("endpoint").DrawScaled(painter, anchor->mRect);
    }
}

Anchor* CommentDecoration::GetAnchorBeingPlaced()
{
    for (Anchor* anchor : {&mAnchor2, &mAnchor1, &mTextAnchor}) {
        if (anchor->mPlacing)
            return anchor;
    }
    return nullptr;
}

bool CommentDecoration::IsShown(const Anchor& anchor) const
{
    return anchor.mPlaced && !GetLocalRowRect(anchor.mChannel).isEmpty();
}

bool CommentDecoration::Hits(const Anchor& anchor, QPoint localPoint) const
{
    return IsShown(anchor) && anchor.mRect.contains(localPoint);
}

void CommentDecoration::AnchorChanged(const Anchor& anchor)
{
    UpdatePosition();
    if (&anchor == &mTextAnchor)
        emit UpdateSampleInfo(anchor, mText);
    else if (&anchor == &mAnchor1)
        emit UpdateAnchor1(anchor);
    else
        emit UpdateAnchor2(anchor);
}

void CommentDecoration::DrawTies(QPainter& painter) const
{
    const QRect& box = mTextAnchor.mRect;
    if (IsShown(mAnchor1)) {
        const CommentConnector tie = RouteCommentConnector(mAnchor1.mRect, box);
        CommentPicture("horizontal").DrawScaled(painter, tie.mHorizontal & rect());
        CommentPicture("vertical").DrawScaled(painter, tie.mVertical & rect());
        CommentPicture(QString(tie.mGoesDown ? "down" : "up") + (tie.mGoesRight ? "-right" : "-left"))
            .Draw(painter, tie.mCorner);
    }
    if (IsShown(mAnchor2)) {
        const int x = mAnchor2.mRect.x() + mAnchor2.mRect.width() / 2;
        painter.setPen(Qt::white);
        painter.drawLine(x, mAnchor2.mRect.y(), x, box.y());
        painter.drawLine(x, box.y(), box.x(), box.y());
    }
}
