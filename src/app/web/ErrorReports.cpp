#include "app/web/ErrorReports.h"

#include "foundation/Environment.h"
#include "foundation/settings/Settings.h"

#include <QDir>
#include <QFile>

namespace {

constexpr qint64 kTooManyBytes = 10 * 1024 * 1024;

QFileInfoList ListReports(const QDir& folder)
{
    QFileInfoList files = folder.entryInfoList(QDir::Files);
    files.removeIf([](const QFileInfo& file) { return file.fileName().startsWith('_'); });
    return files;
}

QString ReadText(const QFileInfo& report)
{
    QFile file(report.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Up to the first NUL.
    return QString::fromUtf8(file.read(kTooManyBytes).constData());
}

} // namespace

QFileInfoList FindUnsentReports()
{
    const Environment& environment = Environment::Instance();
    QFileInfoList reports = ListReports(environment.GetErrorsPath());
    if (environment.GetSystemErrorsPath() != environment.GetErrorsPath())
        reports += ListReports(environment.GetSystemErrorsPath());
    for (const std::string& path : Settings::GetInstance().GetErrorFilesToIgnore())
        reports.removeOne(QFileInfo(QString::fromStdString(path)));
    return reports;
}

void SetReportHandled(const QFileInfo& report)
{
    if (report.suffix() == "txt" || report.suffix() == "dmp") {
        report.dir().rename(report.fileName(), "_" + report.fileName());
    } else {
        Settings::GetInstance().AddErrorFileToIgnore(report.absoluteFilePath().toStdString());
        Settings::GetInstance().Save();
    }
}

bool IsTooLargeToSend(const QFileInfo& report)
{
    return report.size() >= kTooManyBytes;
}

QString GetDetailText(const QFileInfoList& reports)
{
    QString text;
    for (const QFileInfo& report : reports) {
        if (report.suffix() == "txt" || report.suffix() == "crash")
            text += ReadText(report);
        else
            text += "\n\nSystem crash dump file: " + report.absoluteFilePath() + "\n\n";
        text += "\n\n" + QString(55, '*') + "\n\n";
    }
    return text;
}
