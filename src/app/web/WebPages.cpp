#include "app/web/WebPages.h"

#include "foundation/Environment.h"
#include "ui/widgets/Notice.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

// Qt hands an address to xdg-open on these and forgets it, so a desktop without a browser would fail unseen. Here the
// program starts xdg-open itself and watches how it ends.
QString FindWatchableLauncher()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QString platform = QGuiApplication::platformName();
    if (platform == "xcb" || platform.startsWith("wayland"))
        return QStandardPaths::findExecutable("xdg-open");
#endif
    return {};
}

void ShowAddressNotice(QWidget* parent, const QString& pageName, const QUrl& address)
{
    const QString where =
        address.isLocalFile() ? QDir::toNativeSeparators(address.toLocalFile()) : address.toDisplayString();
    auto* box = new QMessageBox(QMessageBox::Warning, "Vorsk",
                                "No web browser could be started for the " + pageName +
                                    ".\nYou can open it yourself at:\n" + where,
                                QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    // The address is there to be copied into a browser.
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    OpenAsNotice(box);
}

void OpenInBrowser(QWidget* parent, const QUrl& address, const QString& pageName)
{
    const auto ended = [parent = QPointer(parent), pageName, address](bool opened) {
        // Without the window the program is closing, and there is nobody to tell.
        if (!opened && parent)
            ShowAddressNotice(parent, pageName, address);
    };
    if (const QString launcher = FindWatchableLauncher(); !launcher.isEmpty())
        RunPageLauncher(launcher, address, ended);
    else
        ended(QDesktopServices::openUrl(address));
}

} // namespace

void OpenWebPage(QWidget* parent, const QUrl& address, const QString& pageName)
{
    if (address.isEmpty())
        ShowPlainNotice(parent, QMessageBox::Information, "Vorsk",
                        "This build of Vorsk has no address for the " + pageName + ".");
    else
        OpenInBrowser(parent, address, pageName);
}

void OpenUsersGuide(QWidget* parent, const QUrl& address)
{
    if (!address.isEmpty()) {
        OpenInBrowser(parent, address, "user's guide");
        return;
    }

    const QString path = Environment::Instance().GetExecutablePath().filePath("Guide/index.html");
    if (QFileInfo::exists(path))
        OpenInBrowser(parent, QUrl::fromLocalFile(path), "user's guide");
    else
        ShowPlainNotice(parent, QMessageBox::Warning, "Vorsk", "The user's guide could not be opened:\n" + path);
}

void RunPageLauncher(const QString& launcher, const QUrl& address, const std::function<void(bool opened)>& ended)
{
    // Without a parent, so that a browser which the launcher runs in the foreground outlives the window.
    auto* process = new QProcess;
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    const auto end = [process, ended](bool opened) {
        process->deleteLater();
        ended(opened);
    };
    QObject::connect(process, &QProcess::finished, process, [end](int code, QProcess::ExitStatus status) {
        end(status == QProcess::NormalExit && code == 0);
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [end](QProcess::ProcessError error) {
        // Any other error ends in finished() as well.
        if (error == QProcess::FailedToStart)
            end(false);
    });
    process->start(launcher, {QString::fromUtf8(address.toEncoded())});
}
