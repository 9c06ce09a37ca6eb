#include "ui/waveform/sidebar/SidebarFolder.h"

#include "art/Palette.h"
#include "ui/widgets/VorskBitmapButton.h"
#include "ui/widgets/VorskStylableLabel.h"

#include <QBoxLayout>

namespace {
QString ExpanderPicture(bool open, const QString& state)
{
    return QString("buttons/folder_expander/%1_%2.png").arg(open ? "open" : "closed", state);
}
} // namespace

SidebarFolder::SidebarFolder(QWidget* parent, const QString& title, bool firstFolder)
    : QWidget(parent), mHeader(new SidebarFolderHeader(firstFolder, this)), mHeaderLayout(new QHBoxLayout(mHeader)),
      mBody(new QWidget(this)), mBodyLayout(new QHBoxLayout(mBody))
{
    const QString normal = ExpanderPicture(true, "normal");
    const QString over = ExpanderPicture(true, "over");
    mExpander = new VorskBitmapButton(mHeader, normal, normal, over, over);
    mExpander->setObjectName("FolderExpander");
    connect(mExpander, &VorskButton::mouseClicked, this, &SidebarFolder::closeOpenButtonPressedSlot);

    auto* titleLabel = new VorskStylableLabel(title, mHeader);
    titleLabel->SetFont("Roboto Medium", 13);
    titleLabel->SetTextColor(Palette::OnDark);

    mHeader->setObjectName("SideBarHeaderObject");
    mHeaderLayout->setContentsMargins(0, 0, 0, 0);
    mHeaderLayout->setSpacing(5);
    mHeaderLayout->addSpacing(10);
    mHeaderLayout->addWidget(mExpander, 0, Qt::AlignVCenter);
    mHeaderLayout->addWidget(titleLabel, 0, Qt::AlignVCenter);
    mHeaderLayout->addStretch(1);

    mBodyLayout->setContentsMargins(0, 0, 0, 0);
    mBodyLayout->setSpacing(0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(mHeader);
    layout->addWidget(mBody, 1);
}

void SidebarFolder::SetFirstFolder(bool firstFolder)
{
    mHeader->SetFirstFolder(firstFolder);
}

void SidebarFolder::closeOpenButtonPressedSlot()
{
    mOpen = !mOpen;

    const QString normal = ExpanderPicture(mOpen, "normal");
    const QString over = ExpanderPicture(mOpen, "over");
    mExpander->UpdateImages(normal, normal, over, over);
    mBody->setVisible(mOpen);
    for (QWidget* widget : mHeaderWidgets)
        widget->setVisible(mOpen);

    emit FolderStateChanged();
}
