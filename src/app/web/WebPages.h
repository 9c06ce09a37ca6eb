#pragma once

class QString;
class QUrl;
class QWidget;

// Opens the page in the user's browser. Without an address a notice over `parent` says that there is no `pageName`.
void OpenWebPage(QWidget* parent, const QUrl& address, const QString& pageName);

// Opens the guide at the address or, without one, the guide that lies beside the program.
void OpenUsersGuide(QWidget* parent, const QUrl& address);
