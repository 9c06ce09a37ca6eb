#include "ui/waveform/sidebar/Sidebar.h"

#include "support/widgets/WidgetTest.h"
#include "ui/waveform/sidebar/SidebarFolder.h"
#include "ui/waveform/sidebar/SidebarFolderHeader.h"
#include "ui/waveform/sidebar/SidebarScrollbar.h"

#include <QHBoxLayout>
#include <QImage>
#include <QSignalSpy>

namespace {

class FolderWithButton : public SidebarFolder {
public:
    explicit FolderWithButton(bool firstFolder = false) : SidebarFolder(nullptr, "Folder", firstFolder)
    {
        mHeaderLayout->addWidget(mButton);
        mHeaderWidgets.push_back(mButton);
    }

    void Toggle() { Click(*findChild<QWidget*>("FolderExpander")); }

    QWidget* mButton = new QWidget(this);
};

using SidebarTest = WidgetTest;

TEST_F(SidebarTest, OpenFoldersShareWhatTheClosedOnesLeave)
{
    Sidebar sidebar;
    auto* upper = new FolderWithButton;
    auto* lower = new FolderWithButton;
    sidebar.AddFolder(upper, 1);
    sidebar.AddFolder(lower, 3);
    const QSignalSpy widthChanges(&sidebar, &Sidebar::WidthChangedSlot);
    sidebar.resize(250, 400);
    ShowAndActivate(sidebar);
    EXPECT_EQ(lower->geometry(), QRect(0, 100, 250, 300));

    upper->Toggle();
    EXPECT_EQ(lower->geometry(), QRect(0, 30, 250, 370));
    EXPECT_FALSE(upper->mButton->isVisible());
    lower->Toggle();
    EXPECT_EQ(lower->geometry(), QRect(0, 30, 250, 30));
    upper->Toggle();
    EXPECT_EQ(lower->geometry(), QRect(0, 370, 250, 30));
    EXPECT_TRUE(upper->mButton->isVisible());

    sidebar.resize(250, 300);
    EXPECT_EQ(widthChanges.count(), 0);
    sidebar.resize(260, 300);
    EXPECT_EQ(widthChanges.count(), 1);
}

TEST_F(SidebarTest, TheFolderAtTheTopHasTheRoundCorners)
{
    const auto headerPicture = [](QWidget& header) {
        QImage picture(header.size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        header.render(&picture, {}, {}, QWidget::DrawWindowBackground);
        return picture;
    };
    const auto pictureOf = [&](bool firstFolder) {
        SidebarFolderHeader header(firstFolder, nullptr);
        header.resize(250, header.height());
        return headerPicture(header);
    };

    // Each folder thinks that it comes second.
    Sidebar sidebar;
    std::vector<FolderWithButton*> folders{new FolderWithButton, new FolderWithButton, new FolderWithButton(true)};
    for (FolderWithButton* folder : folders)
        sidebar.AddFolder(folder, 1);
    sidebar.resize(250, 400);
    ShowAndActivate(sidebar);

    const QImage first = pictureOf(true);
    ASSERT_NE(first, pictureOf(false));
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const QImage header = headerPicture(*folders[i]->findChild<SidebarFolderHeader*>());
        EXPECT_EQ(header == first, i == 0) << i;
    }
}

TEST_F(SidebarTest, TheSliderShowsTheVisibleShareAndStaysInsideTheBar)
{
    QWidget folder;
    folder.resize(100, 300);
    SidebarScrollbar bar(&folder);
    bar.resize(15, 300);
    ShowAndActivate(folder);
    const QWidget& slider = *bar.findChild<QWidget*>("VorskScrollBarSlider");
    QSignalSpy moves(&bar, &SidebarScrollbar::sliderMoveSignal);

    bar.SetSliderRangeSlot(0, 1000, 250);
    EXPECT_EQ(slider.geometry(), QRect(5, 0, 7, 95));
    for (const auto& [offset, top] : {std::pair{375, 102}, {9000, 204}, {-5, 0}}) {
        bar.SetSliderLocation(offset, 0, 1000);
        EXPECT_EQ(slider.y(), top);
    }
    PressMouse(bar, QPoint(8, 200));
    MoveMouse(bar, QPoint(8, 250));
    ReleaseMouse(bar, QPoint(8, 250));
    EXPECT_TRUE(moves.isEmpty());

    PressMouse(bar, QPoint(8, 20));
    MoveMouse(bar, QPoint(8, 70));
    ReleaseMouse(bar, QPoint(8, 70));
    EXPECT_EQ(moves.takeLast(), (QVariantList{50, 0, 204}));
    bar.MoveSlider(1000);
    EXPECT_EQ(moves.takeLast(), (QVariantList{204, 0, 204}));

    bar.SetSliderRangeSlot(0, 100, 250);
    bar.ResetSlider();
    EXPECT_EQ(slider.geometry(), QRect(5, 0, 7, 300));
    EXPECT_EQ(moves.takeLast(), (QVariantList{-1, 0, -1}));

    bar.resize(15, 4);
    bar.SetSliderRangeSlot(0, 100, 250);
    EXPECT_EQ(slider.height(), 27) << "never shorter than its pictures";
    bar.SetSliderRangeSlot(7, 7, 0);
    EXPECT_FALSE(slider.isVisible());
}

} // namespace
