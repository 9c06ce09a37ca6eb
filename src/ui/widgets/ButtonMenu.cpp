#include "ui/widgets/ButtonMenu.h"

#include "ui/widgets/MenuPopover.h"
#include "ui/widgets/VorskBitmapButton.h"

#include <QAction>

#include <utility>

MenuPopover* CreateButtonMenu(VorskBitmapButton& button)
{
    auto* menu = new MenuPopover(&button);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    button.SetForceDown(true);
    QObject::connect(menu, &MenuPopover::aboutToHide, &button, [&button] { button.SetForceDown(false); });
    return menu;
}

void OpenMenuOnPress(VorskBitmapButton& button, MenuPopover& menu)
{
    QObject::connect(&button, &VorskButton::mouseDown, &menu, [&button, &menu] {
        button.SetForceDown(true);
        menu.show();
    });
    QObject::connect(&menu, &MenuPopover::aboutToHide, &button, [&button] { button.SetForceDown(false); });
}

QAction* AddMenuCommand(MenuPopover& menu, const QString& text, std::function<void()> command)
{
    auto* action = new QAction(text, &menu);
    QObject::connect(action, &QAction::triggered, &menu, std::move(command));
    menu.AddAction(action);
    return action;
}
