#include "ui/annotations/overlays/CommentTextEdit.h"

#include "ui/annotations/overlays/CommentPicture.h"

#include <QMouseEvent>
#include <QPainter>

#include <utility>

CommentTextEdit::CommentTextEdit(QWidget* parent) : QTextEdit(parent)
{
    setStyleSheet(
        "CommentTextEdit { color: black; border: 0px; border-radius: 0px; padding: 0px; background: #9F9E94; }");
    setAcceptRichText(false);
    setMouseTracking(true);
    // A scroll bar would push the handle out of the corner.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void CommentTextEdit::paintEvent(QPaintEvent* event)
{
    DrawFrame();
    QTextEdit::paintEvent(event);
}

// The frame must not scroll with the text.
void CommentTextEdit::scrollContentsBy(int, int)
{
    viewport()->update();
}

void CommentTextEdit::mousePressEvent(QMouseEvent* event)
{
    mResizing = GetResizeHandleRect().contains(event->pos());
    if (!mResizing)
        QTextEdit::mousePressEvent(event);
    event->setAccepted(!mResizing);
}

void CommentTextEdit::mouseMoveEvent(QMouseEvent* event)
{
    if (!mResizing)
        QTextEdit::mouseMoveEvent(event);
    if (event->buttons() != Qt::LeftButton)
        viewport()->setCursor(GetResizeHandleRect().contains(event->pos()) ? Qt::SizeFDiagCursor : Qt::IBeamCursor);
    event->setAccepted(!mResizing);
}

void CommentTextEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (!mResizing)
        QTextEdit::mouseReleaseEvent(event);
    event->setAccepted(!std::exchange(mResizing, false));
}

QRect CommentTextEdit::GetResizeHandleRect() const
{
    QRect handle(QPoint(), CommentPicture("text-resize-handle").Size());
    handle.moveBottomRight(rect().bottomRight());
    return handle;
}

void CommentTextEdit::DrawFrame()
{
    // All four corners are of one size.
    const int corner = CommentPicture("text-edit-top-left").Width();
    const int right = width() - corner;
    const int bottom = height() - corner;
    const std::pair<QString, QRect> pieces[] = {
        {"top-left", {0, 0, corner, corner}},
        {"top", {corner, 0, right - corner, corner}},
        {"top-right", {right, 0, corner, corner}},
        {"left", {0, corner, corner, bottom - corner}},
        {"right", {right, corner, corner, bottom - corner}},
        {"bottom-left", {0, bottom, corner, corner}},
        {"bottom", {corner, bottom, right - corner, corner}},
        {"bottom-right", {right, bottom, corner, corner}},
    };

    QPainter painter(viewport());
    for (const auto& [name, area] : pieces)
        CommentPicture("text-edit-" + name).DrawScaled(painter, area);
    CommentPicture("text-resize-handle").Draw(painter, GetResizeHandleRect().topLeft());
}
