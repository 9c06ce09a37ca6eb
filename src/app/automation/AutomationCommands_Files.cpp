#include "app/automation/AutomationCommands.h"

#include "app/window/VorskWindow.h"
#include "core/ApiServer.h"
#include "core/export/ExportTimeline.h"
#include "core/session/ServerSession.h"
#include "core/session/Session.h"
#include "foundation/VorskDebug.h"
#include "foundation/settings/Settings.h"
#include "platform/SpareDescriptors.h"
#include "platform/StreamName.h"
#include "ui/analysis/analyzers/AnalyzerExport.h"
#include "ui/analysis/data_export/RunDataExport.h"
#include "ui/dialogs/SaveFileDialog.h"
#include "ui/waveform/tabs/Tab.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

namespace {

constexpr std::uint32_t kFirstExportOption = 0;

// A last part of "." or ".." names a folder, whatever a command would add to it.
bool NamesNoFile(const QString& path)
{
    const QString last = path.section('/', -1);
    return last == "." || last == "..";
}

// An absolute path in a folder that exists.
std::optional<std::string> ReadTargetPath(const QString& field)
{
    const QString path = field.trimmed();
    const QFileInfo file(path);
    if (NamesNoFile(path) || file.isRelative() || !file.dir().exists() || !file.absoluteDir().exists())
        return std::nullopt;
    return file.filePath().toStdString();
}

// Shows what went wrong without waiting for anyone to read it, and returns whether all went well.
bool Report(VorskWindow& window, const FileResult& result)
{
    window.ShowFileMessage(result);
    return result.mSucceeded;
}

// Reading a device or a pipe would not give what the export wrote to it, but whatever else it holds. A file that
// cannot be opened, as when the program has no descriptor left, is named with the system's reason; one that would
// take a descriptor kept for saving is refused.
AutomationReply SendBack(VorskWindow& window, const std::string& path)
{
    auto file = std::make_shared<QFile>(QString::fromStdString(path));
    if (!QFileInfo(*file).isFile())
        return AutomationReply::Of(false);
    if (!file->open(QIODevice::ReadOnly)) {
        const QString reason = QObject::tr("The exported file %1 could not be opened to be sent back: %2")
                                   .arg(file->fileName(), file->errorString());
        Report(window, FileResult::Failure(QObject::tr("Export"), reason));
        return AutomationReply::Of(false);
    }
    // The file stays open until the client has taken it all, which a client that does not read never does.
    if (!Platform::HasSpareDescriptors(file->handle(), Platform::kKeptDescriptors)) {
        VORSK_LOG("The exported file is not sent back: the program keeps its last %zu open files for saving and "
                  "exporting, and the clients have not taken the files sent to them before",
                  Platform::kKeptDescriptors);
        return AutomationReply::Of(false);
    }
    return AutomationReply::WithFile(std::move(file));
}

} // namespace

AutomationCommands::Outcome AutomationCommands::SocketCapture(const QStringList&)
{
    return StartCapture({});
}

AutomationCommands::Outcome AutomationCommands::SocketCaptureToFile(const QStringList& fields)
{
    const std::optional<std::string> path = ReadTargetPath(fields[1]);
    return path ? StartCapture(*path) : AutomationReply::Of(false);
}

AutomationCommands::Outcome AutomationCommands::StartCapture(std::string savePath)
{
    if (!mWindow.GetSessions().IsCaptureTabShown())
        mWindow.ShowTab(kCaptureTabId);
    if (!mWindow.startSlot())
        return AutomationReply::Of(false);
    mPendingCapture = std::move(savePath);
    return std::nullopt;
}

void AutomationCommands::CaptureEndedSlot(bool success)
{
    if (const std::optional<std::string> savePath = std::exchange(mPendingCapture, std::nullopt))
        mLaterReply(
            AutomationReply::Of(success && (savePath->empty() || Report(mWindow, mWindow.SaveFile(*savePath)))));
}

AutomationCommands::Outcome AutomationCommands::SocketSaveToFile(const QStringList& fields)
{
    const std::optional<std::string> path = ReadTargetPath(fields[1]);
    return AutomationReply::Of(path && mWindow.GetSessions().GetShownSession() &&
                               Report(mWindow, mWindow.SaveFile(*path)));
}

AutomationCommands::Outcome AutomationCommands::SocketLoadFromFile(const QStringList& fields)
{
    const QString path = fields[1].trimmed();
    const QFileInfo file(path);
    if (NamesNoFile(path) || !file.exists())
        return AutomationReply::Of(false);

    RememberFolderOf(file.filePath());
    return AutomationReply::Of(Report(mWindow, mWindow.OpenFile(file.filePath().toStdString())));
}

AutomationCommands::Outcome AutomationCommands::SocketExportAllMatlab(const QStringList& fields)
{
    // Without a name, the file would be a hidden ".mat" wherever the path points.
    const QString path = fields[1].trimmed();
    const std::shared_ptr<Session> session = mWindow.GetSessions().GetShownSession();
    if (path.isEmpty() || path.endsWith('/') || NamesNoFile(path) || !session ||
        !Report(mWindow, mWindow.CheckSamplesToExport()))
        return AutomationReply::Of(false);
    const std::shared_ptr<ServerSession> capture = mWindow.GetApi().GetSessionById(session->GetSessionId());

    DataExportSettings settings = Settings::GetInstance().GetDataExportSettings();
    settings.mDataExportType = ExportFormat::Matlab;
    settings.mDataType = ExportDataType::DigitalAndAnalog;
    settings.mExportAllChannels = true;
    settings.mChannelsToExport = session->GetChannels();
    settings.mSamplesRageType = ExportRange::AllTime;
    const ExportTimeline timeline = ExportTimeline::Of(*capture);
    timeline.SetRange(settings, timeline.GetWholeSpan());
    // A stream, such as a pipe or /dev/stderr, is written under its own name.
    settings.mFileName = path.toStdString();
    if (!settings.mFileName.ends_with(".mat") && !Platform::NamesExistingStream(settings.mFileName))
        settings.mFileName += ".mat";
    Settings::GetInstance().SetDataExportSettings(settings);

    return AutomationReply::Of(RunDataExport(*session, *capture));
}

AutomationCommands::Outcome AutomationCommands::SocketExportAnalyzer(const QStringList& fields)
{
    const std::optional<std::string> path = ReadTargetPath(fields[2]);
    bool isNumber = false;
    const std::uint32_t index = fields[1].trimmed().toUInt(&isNumber);
    if (!path || !isNumber)
        return AutomationReply::Of(false);

    const bool isWritten = RunAnalyzerExport(mWindow.GetApi(), index, kFirstExportOption, *path);
    const bool wantsFile = fields.size() > 3;
    return isWritten && wantsFile ? SendBack(mWindow, *path) : AutomationReply::Of(isWritten);
}
