#include "ui/dialogs/VorskDialog.h"

#include "foundation/MainWindowHolder.h"
#include "support/widgets/WidgetTest.h"
#include "ui/widgets/DialogTitlebar.h"

#include <QBoxLayout>
#include <QScreen>
#include <QSignalSpy>

namespace {

class FilledDialog : public VorskDialog {
public:
    explicit FilledDialog(bool fixedSize) : VorskDialog(fixedSize)
    {
        (new QVBoxLayout(ContentWidget()))->addSpacing(100);
        SetWidth(300);
    }
};

using VorskDialogTest = WidgetTest;

TEST_F(VorskDialogTest, OpensOnTheMainWindowEveryTime)
{
    QWidget mainWindow(nullptr, Qt::FramelessWindowHint);
    MainWindowHolder::SetMainWindow(&mainWindow);
    FilledDialog dialog(true);
    for (const QPoint corner : {QPoint(20, 30), QPoint(200, 150)}) {
        mainWindow.setGeometry({corner, QSize(501, 401)});
        dialog.show();
        EXPECT_EQ(dialog.pos(), corner + QPoint(250 - 150, 200 - dialog.height() / 2));
        dialog.hide();
    }
    MainWindowHolder::SetMainWindow(nullptr);
}

TEST_F(VorskDialogTest, KeepsItsWidthAndItsRoundCorners)
{
    for (const bool fixedSize : {true, false}) {
        FilledDialog dialog(fixedSize);
        dialog.show();
        dialog.resize(10, 10);
        EXPECT_EQ(dialog.width(), 300);
        dialog.resize(400, 400);
        EXPECT_EQ(dialog.width(), fixedSize ? 300 : 400);
        EXPECT_EQ(dialog.mask().boundingRect(), dialog.rect());
        EXPECT_FALSE(dialog.mask().contains(dialog.rect().bottomRight()));
    }
}

TEST_F(VorskDialogTest, MovesUpRatherThanGrowOffTheScreen)
{
    FilledDialog dialog(false);
    const QRect screen = dialog.screen()->availableGeometry();
    dialog.move(0, screen.bottom() - 200);
    ShowAndActivate(dialog);
    dialog.resize(300, 400);
    Settle();
    EXPECT_EQ(dialog.geometry().bottom(), screen.bottom());
}

TEST_F(VorskDialogTest, ItsTitleBarDragsAndRejectsIt)
{
    FilledDialog dialog(true);
    ShowAndActivate(dialog);
    auto* bar = dialog.findChild<DialogTitlebar*>();
    const QPoint before = dialog.pos();
    PressMouse(*bar, QPoint(150, 10));
    MoveMouse(*bar, QPoint(170, 25));
    ReleaseMouse(*bar, QPoint(150, 10));
    EXPECT_EQ(dialog.pos(), before + QPoint(20, 15));

    const QSignalSpy rejected(&dialog, &QDialog::rejected);
    bar->CloseSlot();
    EXPECT_EQ(rejected.size(), 1);
}

} // namespace
