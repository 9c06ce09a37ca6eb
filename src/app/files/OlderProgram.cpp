#include "app/files/OlderProgram.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {

QString FindOlderProgram(const std::vector<std::string>& programFolders)
{
    for (const std::string& folder : programFolders) {
        const QString program = QString::fromStdString(folder) + "/Vorsk/VorskApp.exe";
        if (QFileInfo::exists(program))
            return program;
    }
    return {};
}

} // namespace

FileResult OpenLegacySessionFile(const std::string& path, const std::vector<std::string>& programFolders,
                                 const QUrl& downloadPage)
{
    FileResult result;
    result.mText = "Unfortunately, this software is unable to open files that were created by the previous generation "
                   "of the Vorsk software, which stored its data in a very different and incompatible form. \n\n";

    if (const QString program = FindOlderProgram(programFolders); !program.isEmpty()) {
        result.mText += "However, you do appear to have an older version installed, would you like to open this file "
                        "in that software now?";
        result.mOfferCaption = "Open in older software";
        // An absolute path cannot be mistaken for an option.
        result.mAcceptOffer = [program, file = QFileInfo(QString::fromStdString(path)).absoluteFilePath()] {
            QProcess::startDetached(program, {file});
        };
        return result;
    }

    result.mText += "If you like, you can still open this file on a Windows machine, using the older version of the "
                    "software available on " +
                    (downloadPage.isEmpty() ? "the Brelix web site" : downloadPage.host()) +
                    ".   This version can be installed side-by side the newer versions.  In fact, double-clicking "
                    "this file will open it automatically in the appropriate software.\n\n";
    if (downloadPage.isEmpty()) {
        result.mText += "This build of Vorsk has no address for the download page.";
        return result;
    }
    result.mText += "Would you like to download the older version now?";
    result.mOfferCaption = "Download older software";
    result.mAcceptOffer = [downloadPage] { QDesktopServices::openUrl(downloadPage); };
    return result;
}
