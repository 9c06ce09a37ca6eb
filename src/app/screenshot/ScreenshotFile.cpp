#include "app/screenshot/ScreenshotFile.h"

#include "foundation/settings/Settings.h"
#include "platform/AtomicFileWriter.h"
#include "platform/StreamName.h"
#include "ui/dialogs/SaveFileDialog.h"
#include "ui/widgets/Notice.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <algorithm>

namespace {

constexpr int kJpegQuality = 80;

bool EndsWithAny(const QString& path, std::initializer_list<const char*> endings)
{
    return std::ranges::any_of(endings, [&path](const char* ending) { return path.endsWith(ending); });
}

bool IsPngName(const QString& path)
{
    return EndsWithAny(path, {"png", "PNG"});
}

bool IsJpegName(const QString& path)
{
    return EndsWithAny(path, {"jpg", "JPG", "jpeg", "JPEG"});
}

// A stream, such as a pipe, keeps its name and gets a PNG picture, as a name without an ending does.
QString CompleteName(const QString& path, const QString&)
{
    return IsPngName(path) || IsJpegName(path) || Platform::NamesExistingStream(path.toStdString())
               ? path
               : QString(path + ".png");
}

// Returns the reason for a failure.
std::optional<QString> WritePicture(const QImage& picture, const std::string& path, bool asPng)
{
    QBuffer encoded;
    QImageWriter encoder(&encoded, asPng ? "png" : "jpeg");
    if (!asPng)
        encoder.setQuality(kJpegQuality);
    if (!encoder.write(picture))
        return encoder.errorString();

    AtomicFileWriter file(path);
    file.Write(encoded.data().constData(), encoded.data().size());
    if (!file.Commit())
        return QString::fromStdString(file.GetErrorText());
    return std::nullopt;
}

} // namespace

void SaveScreenshotToFile(QWidget* parent, const QImage& picture)
{
    Settings& settings = Settings::GetInstance();
    const char* filter = settings.GetUsePngByDefault() ? "PNG (*.png);;JPEG (*.jpg)" : "JPEG (*.jpg);;PNG (*.png)";
    const std::optional<std::string> path = AskForSavePath(parent, "Save File", "screenshot", filter, CompleteName);
    if (!path)
        return;

    const QString name = QString::fromStdString(*path);
    if (const std::optional<QString> failure = WritePicture(picture, *path, !IsJpegName(name))) {
        ShowPlainNotice(parent, QMessageBox::Warning, "Save File",
                        QString("The screenshot could not be saved to\n%1\n\n%2").arg(name, *failure));
        return;
    }
    settings.SetUsePngByDefault(!IsJpegName(name));
    settings.Save();
}
