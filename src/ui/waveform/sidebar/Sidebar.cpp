#include "ui/waveform/sidebar/Sidebar.h"

#include "art/Palette.h"
#include "foundation/settings/DisplaySettings.h"
#include "ui/waveform/sidebar/SidebarFolder.h"
#include "ui/widgets/LayoutStylingWidget.h"
#include "ui/widgets/Picture.h"

#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {
constexpr int kCornerRadius = 5;
constexpr auto kBottomBorderPicture = "sidebar_folder/bottom_border.png";
} // namespace

Sidebar::Sidebar(QWidget* parent)
    : QWidget(parent), mLayout(new QVBoxLayout(this)),
      mBottomBorder(new LayoutStylingWidget(kBottomBorderPicture, this))
{
    const Picture border(kBottomBorderPicture);
    mBottomBorder->setFixedHeight(border.Height());
    mBottomBorder->setAttribute(Qt::WA_TransparentForMouseEvents);

    mLayout->setContentsMargins(0, 0, 0, 0);
    mLayout->setSpacing(0);
    // The last item takes the height that is left when every folder is closed.
    mLayout->addStretch(1);
    mLayout->addStrut(border.Width());
}

void Sidebar::AddFolder(SidebarFolder* folder, int stretch)
{
    mLayout->insertWidget(static_cast<int>(mFolders.size()), folder);
    mFolders.push_back({folder, stretch});
    folder->SetFirstFolder(mFolders.size() == 1);
    connect(folder, &SidebarFolder::FolderStateChanged, this, &Sidebar::FolderStateChangedSlot);
    mBottomBorder->raise();
    FolderStateChangedSlot();
}

void Sidebar::FolderStateChangedSlot()
{
    bool anyOpen = false;
    int index = 0;
    for (const auto& [folder, stretch] : mFolders) {
        mLayout->setStretch(index++, folder->IsOpen() ? stretch : 0);
        anyOpen = anyOpen || folder->IsOpen();
    }
    mLayout->setStretch(index, anyOpen ? 0 : 1);
}

void Sidebar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Palette::Seam);
    painter.setBrush(DisplaySettings::Instance().GetDarkBackgroundColor());
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);
}

void Sidebar::resizeEvent(QResizeEvent* event)
{
    mBottomBorder->setGeometry(0, height() - mBottomBorder->height(), width(), mBottomBorder->height());

    const int oldWidth = event->oldSize().width();
    if (oldWidth > 0 && width() > 0 && oldWidth != width())
        emit WidthChangedSlot();
}
