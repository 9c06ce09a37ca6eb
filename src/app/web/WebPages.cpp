#include "app/web/WebPages.h"

#include "foundation/Environment.h"
#include "ui/widgets/Notice.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

void OpenWebPage(QWidget* parent, const QUrl& address, const QString& pageName)
{
    if (address.isEmpty())
        ShowPlainNotice(parent, QMessageBox::Information, "Vorsk",
                        "This build of Vorsk has no address for the " + pageName + ".");
    else
        QDesktopServices::openUrl(address);
}

void OpenUsersGuide(QWidget* parent, const QUrl& address)
{
    if (!address.isEmpty()) {
        QDesktopServices::openUrl(address);
        return;
    }

    const QString path = Environment::Instance().GetExecutablePath().filePath("Guide/index.html");
    if (!QFileInfo::exists(path) || !QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        ShowPlainNotice(parent, QMessageBox::Warning, "Vorsk", "The user's guide could not be opened:\n" + path);
}
