#pragma once

#include <functional>

class QString;
class QUrl;
class QWidget;

// Opens the page in the user's browser. Without an address a notice over `parent` says that there is no `pageName`;
// when no browser can be started, one gives the address.
void OpenWebPage(QWidget* parent, const QUrl& address, const QString& pageName);

// Opens the guide at the address or, without one, the guide that lies beside the program.
void OpenUsersGuide(QWidget* parent, const QUrl& address);

// Starts the launcher, such as xdg-open, with the address as its one argument and tells `ended` whether it opened the
// page: it did if it ends with success. A launcher may run as long as the browser that it starts.
void RunPageLauncher(const QString& launcher, const QUrl& address, const std::function<void(bool opened)>& ended);
