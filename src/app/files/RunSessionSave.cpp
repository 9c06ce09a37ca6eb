#include "app/files/RunSessionSave.h"

#include "core/files/SessionFileSave.h"
#include "foundation/VorskDebug.h"
#include "ui/analysis/data_export/ExportProgressDialog.h"

namespace {
constexpr const char* kSaveErrorTitle = "File Save Error";
} // namespace

FileResult RunSessionSave(SessionFileSave& save)
{
    ExportProgressDialog dialog([&save] { return save.GetProgress(); }, [&save] { save.Cancel(); });
    dialog.SetTitle("Save Progress");
    const bool isCancelled = dialog.exec() != QDialog::Accepted;
    // A request to end the program leaves the dialog's loop before the save has ended.
    if (isCancelled)
        save.Cancel();

    const QString path = QString::fromStdString(save.GetPath());
    switch (save.Wait()) {
    case SessionFileSave::State::Succeeded:
        if (isCancelled) {
            VORSK_LOG("Save to %s completed before its cancel", save.GetPath().c_str());
            return {.mSucceeded = true,
                    .mText = "The capture had already been saved to " + path +
                             " when the save was cancelled. The file is in its place."};
        }
        return FileResult::Success();
    case SessionFileSave::State::Cancelled:
        VORSK_LOG("Save to %s cancelled", save.GetPath().c_str());
        return {};
    case SessionFileSave::State::Failed:
    case SessionFileSave::State::Running:
        // What a cancelled write reports, such as a pipe that its reader closed meanwhile, was asked for.
        if (isCancelled)
            return {};
        break;
    }
    VORSK_LOG("Saving file failed: %s", save.GetError().c_str());
    VORSK_LOG("path %s", save.GetPath().c_str());
    return FileResult::Failure(kSaveErrorTitle, "The capture could not be saved to " + path + ".\n" +
                                                    QString::fromStdString(save.GetError()) + ".");
}
