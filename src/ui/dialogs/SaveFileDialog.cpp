#include "ui/dialogs/SaveFileDialog.h"

#include "foundation/settings/Settings.h"
#include "platform/StreamName.h"
#include "ui/widgets/PlainText.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

bool MayWrite(QWidget* parent, const QString& caption, const QFileInfo& file)
{
    return !file.exists() || ShowPlainMessage(parent, QMessageBox::Warning, caption,
                                              file.fileName() + " already exists.\nDo you want to replace it?",
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

} // namespace

PathCompleter WithExtension(const QString& extension)
{
    return [extension](const QString& path, const QString&) {
        return path.endsWith(extension) || Platform::NamesExistingStream(path.toStdString())
                   ? path
                   : QString(path + extension);
    };
}

std::optional<std::string> AskForSavePath(QWidget* parent, const QString& caption, const QString& proposedName,
                                          const QString& filter, const PathCompleter& complete)
{
    QString path = QString::fromStdString(Settings::GetInstance().GetDefaultSaveAsFilePath(proposedName.toStdString()));
    QString selectedFilter;
    do {
        path = QFileDialog::getSaveFileName(parent, caption, path, filter, &selectedFilter,
                                            QFileDialog::DontConfirmOverwrite);
        if (path.isEmpty())
            return std::nullopt;
        if (complete)
            path = complete(path, selectedFilter);
    } while (!MayWrite(parent, caption, QFileInfo(path)));

    RememberFolderOf(path);
    return path.toStdString();
}

void RememberFolderOf(const QString& path)
{
    Settings& settings = Settings::GetInstance();
    settings.SetDefaultSaveAsPath(QFileInfo(path).absolutePath().toStdString());
    settings.Save();
}
