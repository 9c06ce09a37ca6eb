#include "app/screenshot/MarqueeSurface.h"

#include "foundation/VorskDebug.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr QColor kShade(0, 0, 0, 100);
} // namespace

MarqueeSurface::MarqueeSurface(QWidget* window) : QWidget(window)
{
    setCursor(Qt::CrossCursor);
    hide();
    window->installEventFilter(this);
}

void MarqueeSurface::Start()
{
    mSelectionDone = false;
    mDragging = false;
    resize(parentWidget()->size());
    raise();
    show();
    update();
    setFocus();
}

void MarqueeSurface::Cancel()
{
    if (isHidden())
        return;
    mSelectionDone = true;
    mDragging = false;
    // Left to itself, Qt would hand the keyboard to some text field.
    parentWidget()->setFocus();
    hide();
}

bool MarqueeSurface::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Resize)
        resize(parentWidget()->size());
    return false;
}

void MarqueeSurface::mousePressEvent(QMouseEvent* event)
{
    mDragging = event->button() == Qt::LeftButton;
    mSelectionStart = mSelectionEnd = event->pos();
    update();
}

void MarqueeSurface::mouseMoveEvent(QMouseEvent* event)
{
    if (mDragging)
        DragTo(event->pos());
}

void MarqueeSurface::mouseReleaseEvent(QMouseEvent* event)
{
    if (!mDragging || event->button() != Qt::LeftButton)
        return;
    DragTo(event->pos());
    mSelectionDone = true;
    // Hidden now, it would let whatever lies under the mouse light up in the picture.
    emit SaveImageSignal(GetSelection().translated(mapToGlobal(QPoint())));
    Cancel();
}

void MarqueeSurface::keyReleaseEvent(QKeyEvent* event)
{
    VORSK_LOG("Key From MarqueeSurface");
    if (event->key() == Qt::Key_Escape)
        Cancel();
}

void MarqueeSurface::focusOutEvent(QFocusEvent*)
{
    if (!mSelectionDone)
        setFocus();
}

void MarqueeSurface::paintEvent(QPaintEvent*)
{
    if (mSelectionDone)
        return;
    QPainter painter(this);
    const QRect selection = GetSelection();
    if (mDragging && selection.width() > 1 && selection.height() > 1) {
        // A pen draws one pixel beyond a rectangle's right and bottom.
        painter.setPen(Qt::white);
        painter.drawRect(selection.adjusted(0, 0, -1, -1));
        painter.setClipRegion(QRegion(rect()) - selection);
    }
    painter.fillRect(rect(), kShade);
}

void MarqueeSurface::DragTo(QPoint position)
{
    mSelectionEnd = {qBound(1, position.x(), width() - 1), qBound(1, position.y(), height() - 1)};
    update();
}
