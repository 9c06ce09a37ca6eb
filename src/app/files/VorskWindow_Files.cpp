#include "app/window/VorskWindow.h"

#include "app/capture_view/PrimaryDisplay.h"
#include "app/files/ClientSettings.h"
#include "app/files/IntermediateFile.h"
#include "app/files/OlderProgram.h"
#include "app/files/RunSessionSave.h"
#include "core/ApiServer.h"
#include "core/files/FileNeedsMemoryError.h"
#include "core/files/FileStreams.h"
#include "core/files/SessionFileSave.h"
#include "core/session/ServerSession.h"
#include "foundation/NumberFormatting.h"
#include "foundation/VorskDebug.h"
#include "foundation/settings/Settings.h"
#include "platform/SystemInfo.h"
#include "ui/dialogs/SaveFileDialog.h"
#include "ui/waveform/view/ViewState.h"
#include "ui/widgets/Notice.h"

#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QUrl>

namespace {

constexpr const char* kSessionFileExtension = ".vorskdata";
constexpr const char* kOpenErrorTitle = "File Open Error";
constexpr const char* kSaveErrorTitle = "File Save Error";
constexpr int kDropDelayMs = 10;

FileResult UnreadableFile()
{
    return FileResult::Failure(kOpenErrorTitle,
                               "I'm really sorry about this, but we were unable to load the selected file.\nIf it was "
                               "saved with a newer version of the software, you will need to update to the same "
                               "version or newer to load it.");
}

// The samples were refused their memory, which says nothing against the file.
FileResult FileTooLargeForMemory(const std::string& fileName, const FileNeedsMemoryError& error)
{
    const auto bytes = [](std::uint64_t count) {
        return QString::fromStdString(GetFormattedNumber(static_cast<double>(count), "B", true, 2));
    };
    QString text = QString("Vorsk ran out of memory while opening \"%1\", so the file was not opened. The file is not "
                           "damaged.\n\n")
                       .arg(QString::fromStdString(fileName));
    if (error.mNeededBytes != 0) {
        text += QString("Opening it takes at least %1 of memory, and Vorsk could take only about %2 more. ")
                    .arg(bytes(error.mNeededBytes), bytes(error.mTakeableBytes));
    }
    return FileResult::Failure(kOpenErrorTitle, text + "Close captures or programs that you no longer need, then open "
                                                       "the file again.");
}

FileResult RefuseSettingsFile()
{
    return FileResult::Failure("Vorsk Settings File", "Vorsk settings files are not currently supported in this beta. "
                                                      "Please contact support for more information.");
}

std::string FileNameOf(const std::string& path)
{
    return QFileInfo(QString::fromStdString(path)).fileName().toStdString();
}

// A long capture takes seconds to read or write, during which the window cannot answer.
[[nodiscard]] auto ShowWaitCursor()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    return qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
}

} // namespace

FileResult VorskWindow::OpenFile(const std::string& path)
{
    if (path.ends_with(kSessionFileExtension))
        return LoadFile(path);
    if (path.ends_with(".vorsksettings"))
        return RefuseSettingsFile();
    if (path.ends_with(".brelix_intermediate"))
        return ImportIntermediateFile(path);
    if (path.ends_with(".vorsksession"))
        return OpenLegacySessionFile(path, Platform::GetProgramFolders(), mAddresses.mDownloadPage);
    VORSK_LOG("Invalid file extension");
    return {};
}

FileResult VorskWindow::LoadFile(const std::string& path)
{
    if (FileResult ready = CheckCanAddTab(); !ready.mSucceeded)
        return ready;

    const auto waitCursor = ShowWaitCursor();
    FlatCaptureSettings capture;
    ApiClientSettingsPc client;
    try {
        if (mApi->LoadFile(path, capture, client) == 0)
            return UnreadableFile();
    } catch (const FileNeedsMemoryError& error) {
        return FileTooLargeForMemory(FileNameOf(path), error);
    }

    const std::shared_ptr<Session> session = MakeClientSession(CaptureSettings(capture), client, *mApi);
    session->SetSessionName(FileNameOf(path));
    session->SetSessionPath(FileNameOf(path));
    OpenInNewTab(session);
    return FileResult::Success();
}

FileResult VorskWindow::ImportIntermediateFile(const std::string& path)
{
    if (FileResult ready = CheckCanAddTab(); !ready.mSucceeded)
        return ready;

    std::ifstream stream = OpenRegularFile(path);
    const std::optional<IntermediateFile> file = IntermediateFile::Read(stream);
    if (!file)
        return UnreadableFile();

    // Every tab has a session in the core; this one has no samples.
    mApi->AddSession(std::make_shared<ServerSession>(file->mCapture, file->mClient.mTriggerSetup));
    const std::shared_ptr<Session> session = MakeClientSession(file->mCapture, file->mClient, *mApi);
    session->SetSessionName(FileNameOf(path));
    session->SetSessionPath(path);
    OpenInNewTab(session);
    return FileResult::Success();
}

FileResult VorskWindow::SaveFile(const std::string& path)
{
    if (FileResult ready = CheckShownSamples(kSaveErrorTitle); !ready.mSucceeded)
        return ready;

    const std::shared_ptr<Session> session = mSessions.GetShownSession();
    ViewState& view = *mPrimaryDisplay->GetViewState();
    // A capture that is saved the moment it ends has yet to get its first view.
    if (session->GetZoom() <= Brelix::FixedPoint())
        view.InitZoomLocation();
    session->SetZoom(view.GetZoom());
    session->SetPan(view.GetPan());

    std::unique_ptr<SessionFileSave> save;
    try {
        save = mApi->StartSaveFile(path, GetClientSettings(*session, *mApi));
    } catch (const std::exception& error) {
        VORSK_LOG("Saving file failed: %s", error.what());
        VORSK_LOG("path %s", path.c_str());
        return FileResult::Failure(kSaveErrorTitle, QString::fromStdString("The capture could not be saved to " + path +
                                                                           ".\n" + error.what() + "."));
    }
    return RunSessionSave(*save);
}

FileResult VorskWindow::CheckSamplesToExport() const
{
    return CheckShownSamples("Export Error");
}

FileResult VorskWindow::CheckCanAddTab() const
{
    if (!mPrimaryDisplay)
        return FileResult::Failure(kOpenErrorTitle, "Vorsk is still starting. Please open the file again in a moment.");
    if (mIsCollecting)
        return FileResult::Failure(kOpenErrorTitle, "A file cannot be opened while a capture is running.");
    return FileResult::Success();
}

FileResult VorskWindow::CheckShownSamples(const QString& errorTitle) const
{
    if (mIsCollecting || !mSessions.GetShownSession())
        return FileResult::Failure(errorTitle, "This tab holds no finished capture.");
    if (!mApi->GetDeviceCollection()) {
        return FileResult::Failure(errorTitle, "This tab was imported from a file without samples, so there is "
                                               "nothing to save or export.");
    }
    return FileResult::Success();
}

void VorskWindow::ShowFileMessage(const FileResult& result)
{
    if (result.mText.isEmpty())
        return;

    const bool hasOffer = result.mAcceptOffer != nullptr;
    auto* box = new QMessageBox(result.mTitle.isEmpty() ? QMessageBox::NoIcon : QMessageBox::Warning, result.mTitle,
                                result.mText, hasOffer ? QMessageBox::Cancel : QMessageBox::Ok, this);
    box->setTextFormat(Qt::PlainText);
    if (hasOffer) {
        connect(box->addButton(result.mOfferCaption, QMessageBox::ActionRole), &QPushButton::clicked, this,
                result.mAcceptOffer);
    }
    OpenAsNotice(box);
}

void VorskWindow::openSessionSlot()
{
    const QString folder = QString::fromStdString(Settings::GetInstance().GetDefaultSaveAsPath());
    const QString path = QFileDialog::getOpenFileName(this, "Open Vorsk Settings/Data", folder,
                                                      "Settings/Data (*.vorsksettings *.vorskdata)");
    if (!QFileInfo::exists(path))
        return;
    RememberFolderOf(path);
    ShowFileMessage(OpenFile(path.toStdString()));
}

void VorskWindow::saveSessionSettingsAndDataSlot()
{
    const std::shared_ptr<Session> session = mSessions.GetShownSession();
    if (!session)
        return;
    if (const FileResult ready = CheckShownSamples(kSaveErrorTitle); !ready.mSucceeded)
        return ShowFileMessage(ready);

    const std::optional<std::string> path =
        AskForSavePath(this, "Save Vorsk Settings & Data", "untitled.vorskdata", "Vorsk Settings & Data (*.vorskdata)",
                       WithExtension(kSessionFileExtension));
    if (!path)
        return;
    // While the dialog was open, unplugging the device may have moved the capture to a tab of its own, and a script
    // may have started the next capture over it.
    if (mSessions.GetShownSession() != session) {
        if (mIsCollecting || !mSessions.Contains(session->GetSessionId())) {
            return ShowFileMessage(FileResult::Failure(
                kSaveErrorTitle,
                "The capture was replaced while its file name was being chosen, so it was not saved."));
        }
        ShowTab(session->GetSessionId());
    }
    ShowFileMessage(SaveFile(*path));
}

void VorskWindow::OpenCommandLineFile()
{
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype option = arguments.indexOf("-l");
    if (option < 0 || option + 1 == arguments.size())
        return;

    const QString path = QString(arguments[option + 1]).remove('"');
    if (QFileInfo::exists(path))
        ShowFileMessage(OpenFile(path.toStdString()));
    else
        VORSK_LOG("can't find file %s", qUtf8Printable(path));
}

void VorskWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void VorskWindow::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty())
        return;
    event->acceptProposedAction();

    // The program that the file came from waits until the drop has returned.
    if (const QString path = urls.front().toLocalFile(); QFileInfo::exists(path))
        QTimer::singleShot(kDropDelayMs, this, [this, path] { ShowFileMessage(OpenFile(path.toStdString())); });
}
