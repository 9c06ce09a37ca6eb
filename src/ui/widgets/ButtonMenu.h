#pragma once

#include <functional>

class MenuPopover;
class QAction;
class QString;
class VorskBitmapButton;

// An empty menu below the button, which stays down until the menu closes. Closing deletes the menu and its actions.
MenuPopover* CreateButtonMenu(VorskBitmapButton& button);

// For a menu that is built once, with the button as its anchor: a press shows it, and the button stays down meanwhile.
void OpenMenuOnPress(VorskBitmapButton& button, MenuPopover& menu);

// A row that closes the menu and then runs the command.
QAction* AddMenuCommand(MenuPopover& menu, const QString& text, std::function<void()> command);
