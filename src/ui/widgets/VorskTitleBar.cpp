#include "ui/widgets/VorskTitleBar.h"

#include "art/Palette.h"
#include "ui/widgets/UIUtilities.h"
#include "ui/widgets/VorskBitmapButton.h"

#include <QApplication>
#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace {

QString WindowButtonPath(const QString& state, const QString& name)
{
    return "title_bar/Windows/" + state + "/" + name + ".png";
}

VorskBitmapButton* CreateWindowButton(const QString& name)
{
    const QString normal = WindowButtonPath("normal", name);
    auto* button =
        new VorskBitmapButton(nullptr, normal, normal, WindowButtonPath("over", name), WindowButtonPath("down", name));
    button->setObjectName(name);
    return button;
}

void DrawBackground(QPainter& painter, const QRect& bar)
{
    const Picture left("title_bar/left.png");
    const Picture right("title_bar/right.png");
    const Picture top("title_bar/top.png");
    const Picture bottom("title_bar/bottom.png");
    const int height = bar.height() - bottom.Height();
    const int middleWidth = bar.width() - left.Width() - right.Width();

    left.DrawScaled(painter, {0, 0, left.Width(), height});
    top.DrawScaled(painter, {left.Width(), 0, middleWidth, top.Height()});
    bottom.DrawScaled(painter, {0, height, bar.width(), bottom.Height()});
    Picture("title_bar/center.png")
        .DrawTiled(painter, {left.Width(), top.Height(), middleWidth, height - top.Height()});
    right.DrawScaled(painter, {bar.width() - right.Width(), 0, right.Width(), height});
}

} // namespace

VorskTitleBar::VorskTitleBar(QWidget* parent)
    : QWidget(parent),
      mOptionsButton(new VorskBitmapButton(this, "buttons/options2/disabled.png", "buttons/options2/normal.png",
                                           "buttons/options2/over.png", "buttons/options2/down.png")),
      mMaximizeButton(CreateWindowButton("maximize"))
{
    VorskBitmapButton* minimizeButton = CreateWindowButton("minimize");
    VorskBitmapButton* closeButton = CreateWindowButton("close");

    setFixedHeight(38);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addStretch(1);
    layout->addWidget(mOptionsButton);
    layout->addSpacing(20);
    for (VorskBitmapButton* button : {minimizeButton, mMaximizeButton, closeButton})
        layout->addWidget(button, 0, Qt::AlignTop);

    connect(mOptionsButton, &VorskButton::mouseDown, this, &VorskTitleBar::OptionsButtonDownSignal);
    connect(minimizeButton, &VorskButton::mouseDown, this, &VorskTitleBar::MinimizeSlot);
    connect(mMaximizeButton, &VorskButton::mouseDown, this, &VorskTitleBar::MaximizeVorskSlot);
    connect(closeButton, &VorskButton::mouseDown, this, &VorskTitleBar::CloseVorskSlot);
}

void VorskTitleBar::SetTitle(const QString& title)
{
    mTitle = title;
    update();
}

void VorskTitleBar::CloseVorskSlot()
{
    QApplication::closeAllWindows();
}

void VorskTitleBar::MaximizeVorskSlot()
{
    if (window()->isMaximized())
        window()->showNormal();
    else
        window()->showMaximized();
}

void VorskTitleBar::MinimizeSlot()
{
    window()->showMinimized();
}

bool VorskTitleBar::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange)
        UpdateMaximizeButton(window()->isMaximized());
    return false;
}

// Only by now is the bar sure to be in its window.
void VorskTitleBar::showEvent(QShowEvent*)
{
    window()->installEventFilter(this);
    UpdateMaximizeButton(window()->isMaximized());
}

void VorskTitleBar::mousePressEvent(QMouseEvent* event)
{
    mPressPosition = event->globalPosition().toPoint();
    mWindowPosition = window()->geometry().topLeft();
    mDragging = true;
}

void VorskTitleBar::mouseMoveEvent(QMouseEvent* event)
{
    // The release is lost when a dialog opens in the middle of a drag.
    if (event->buttons() == Qt::NoButton)
        mDragging = false;
    if (!mDragging)
        return;
    const QPoint mouse = event->globalPosition().toPoint();
    if (window()->isMaximized())
        RestoreUnderMouse(mouse);
    else
        window()->move(mWindowPosition + mouse - mPressPosition);
}

void VorskTitleBar::mouseReleaseEvent(QMouseEvent*)
{
    mDragging = false;
}

void VorskTitleBar::mouseDoubleClickEvent(QMouseEvent*)
{
    MaximizeVorskSlot();
}

void VorskTitleBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawBackground(painter, rect());

    const int room = 2 * (mOptionsButton->x() - rect().center().x());
    painter.setFont(MakeFont("Lucida Grande", 14));
    painter.setPen(Palette::OnLightStrong);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(mTitle, Qt::ElideRight, room));
}

void VorskTitleBar::UpdateMaximizeButton(bool maximized)
{
    const QString name = maximized ? "restore" : "maximize";
    const QString normal = WindowButtonPath("normal", name);
    mMaximizeButton->UpdateImages(normal, normal, WindowButtonPath("over", name), WindowButtonPath("down", name));
}

// The mouse keeps its share of the way across the window.
void VorskTitleBar::RestoreUnderMouse(QPoint mouse)
{
    const QRect maximized = window()->geometry();
    const QSize normalSize = window()->normalGeometry().size();
    const double share = static_cast<double>(mouse.x() - maximized.left()) / maximized.width();
    mWindowPosition = {static_cast<int>(mouse.x() - normalSize.width() * share), maximized.top()};
    window()->showNormal();
    window()->setGeometry({mWindowPosition, normalSize});
}
