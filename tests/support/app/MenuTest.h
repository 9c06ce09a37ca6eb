#pragma once

#include "support/app/WindowTest.h"

#include <QList>
#include <QObject>
#include <QUrl>

class VorskStretchableButton;

// Stands in for the user's browser.
class Browser : public QObject {
    Q_OBJECT

public:
    Browser();
    ~Browser() override;

    // As on a desktop without any: no page opens.
    void Remove();

    QList<QUrl> mOpened;

public slots:
    void Open(const QUrl& address) { mOpened += address; }
};

// The whole window, used through its options menu.
class MenuTest : public WindowTest {
protected:
    // Clicks the options button, unless the menu is open.
    void OpenMenu();
    // The row or segment whose text begins like that, in the menu as it now is.
    VorskStretchableButton& Entry(const QString& text) const;
    // Opens the menu and clicks the entry.
    void Choose(const QString& text);

    Browser mBrowser;
};

// Closes the next message box, and leaves its text in `text`.
void CloseNextMessage(QString& text);
// The same for a notice, which is open already.
QString CloseNotice();
