#include "ui/dialogs/VorskDialog.h"

#include "foundation/MainWindowHolder.h"
#include "ui/widgets/DialogTitlebar.h"
#include "ui/widgets/UIUtilities.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

#include <algorithm>

namespace {

constexpr int kCornerRadius = 4;
constexpr QColor kTopColor(216, 216, 216);
constexpr QColor kBottomColor(233, 233, 233);

// A dialog grows downwards, which would take its buttons out of reach. If it cannot fit, the title bar stays.
void KeepOnScreen(QWidget& dialog)
{
    const QScreen* current = QGuiApplication::screenAt(dialog.geometry().center());
    const QRect area = (current ? current : dialog.screen())->availableGeometry();
    dialog.move(dialog.x(), std::max(area.top(), std::min(dialog.y(), area.bottom() + 1 - dialog.height())));
}

} // namespace

VorskDialog::VorskDialog(bool fixedSize)
    : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint), mTitleBar(new DialogTitlebar(this)),
      mContentWidget(new QWidget(this)), mMainLayout(new QVBoxLayout(this)), mFixedSize(fixedSize)
{
    setAttribute(Qt::WA_TranslucentBackground);
    SetTitle("Analyzer Settings");

    mMainLayout->setSpacing(0);
    mMainLayout->setContentsMargins({});
    mMainLayout->addWidget(mTitleBar);
    mMainLayout->addWidget(mContentWidget);
    mMainLayout->setSizeConstraint(fixedSize ? QLayout::SetFixedSize : QLayout::SetMinimumSize);
}

void VorskDialog::SetTitle(const QString& title)
{
    mTitleBar->SetTitle(title);
    setWindowTitle(title);
}

void VorskDialog::SetWidth(int width)
{
    mMainLayout->addStrut(width);
    if (mFixedSize)
        setFixedWidth(width);
}

// It is placed before its window exists. When a frameless window is moved just as the window manager adopts it, Qt may
// take it to be in the screen's corner, and opens its drop-down lists and message boxes there.
void VorskDialog::setVisible(bool visible)
{
    const QWidget* mainWindow = MainWindowHolder::GetMainWindow();
    if (visible && !isVisible() && mainWindow) {
        if (!testAttribute(Qt::WA_Resized))
            adjustSize();
        move(mainWindow->geometry().center() - QPoint(width() / 2, height() / 2));
        KeepOnScreen(*this);
    }
    QDialog::setVisible(visible);
}

// Every pixel is painted and the mask rounds the corners, so that it looks the same without a compositor.
void VorskDialog::paintEvent(QPaintEvent*)
{
    QLinearGradient gradient(0, 0, 0, height() - 1);
    gradient.setStops({{0, kTopColor}, {1, kBottomColor}});
    QPainter(this).fillRect(rect(), gradient);
}

void VorskDialog::resizeEvent(QResizeEvent*)
{
    setMask(RoundedRegion(rect(), kCornerRadius));
    if (isVisible())
        KeepOnScreen(*this);
}

void VorskDialog::showEvent(QShowEvent* event)
{
    const QWidget* mainWindow = MainWindowHolder::GetMainWindow();
    if (!mainWindow || event->spontaneous())
        return;
    // Having no parent, it could otherwise be lost behind the main window.
    windowHandle()->setTransientParent(mainWindow->windowHandle());
}
