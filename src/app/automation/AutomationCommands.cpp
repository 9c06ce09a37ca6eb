#include "app/automation/AutomationCommands.h"

#include "app/window/VorskWindow.h"
#include "ui/widgets/Notice.h"

#include <QScopedValueRollback>

#include <utility>

struct AutomationCommands::Command {
    // SetUp is a change to what the device pop-over shows.
    enum class Kind { Query, SetUp, Change };

    const char* mWord;
    // Both count the word.
    int mFewestFields;
    int mMostFields;
    Kind mKind;
    Handler mHandler;
};

AutomationCommands::AutomationCommands(VorskWindow& window, Reply reply, Reply laterReply)
    : mWindow(window), mReply(std::move(reply)), mLaterReply(std::move(laterReply))
{
    connect(&window, &VorskWindow::CaptureEndedSignal, this, &AutomationCommands::CaptureEndedSlot);
}

bool AutomationCommands::ProcessSocketCommand(const std::string& command)
{
    const auto refuse = [this] {
        mReply(AutomationReply::Of(false));
        return true;
    };
    // Paths are UTF-8; one that is not would be written under a name that the client never gave.
    if (!QByteArrayView(command.data(), static_cast<qsizetype>(command.size())).isValidUtf8())
        return refuse();
    const QStringList fields = QString::fromStdString(command).split(',');
    const Command* found = FindCommand(fields);
    if (!found || (found->mKind != Command::Kind::Query && IsBusy()))
        return refuse();

    const QScopedValueRollback working(mIsWorking, mIsWorking || found->mKind != Command::Kind::Query);
    // Left open, the pop-over would put its own values back as it closes.
    if (found->mKind == Command::Kind::SetUp)
        mWindow.CloseDeviceSettings();
    Outcome outcome = (this->*found->mHandler)(fields);
    if (outcome)
        mReply(std::move(*outcome));
    return outcome.has_value();
}

// The words that are reserved but not supported need no row: they are refused like unknown ones.
const AutomationCommands::Command* AutomationCommands::FindCommand(const QStringList& fields)
{
    using enum Command::Kind;
    using Self = AutomationCommands;
    static constexpr Command kCommands[] = {
        {"GET_SAMPLE_RATE", 1, 1, Query, &Self::SocketGetSampleRate},
        {"GET_NUM_SAMPLES", 1, 1, Query, &Self::SocketGetNumSamples},
        {"GET_CAPTURE_PRETRIGGER_BUFFER_SIZE", 1, 1, Query, &Self::SocketGetCapturePretriggerBufferSize},
        {"GET_ANALYZERS", 1, 1, Query, &Self::SocketGetAnalyzers},
        {"SET_SAMPLE_RATE", 2, 3, SetUp, &Self::SocketSetSampleRate},
        {"SET_CAPTURE_SECONDS", 2, 2, SetUp, &Self::SocketSetCaptureSeconds},
        {"SET_CAPTURE_PRETRIGGER_BUFFER_SIZE", 2, 2, SetUp, &Self::SocketSetCapturePretriggerBufferSize},
        {"CAPTURE", 1, 1, Change, &Self::SocketCapture},
        {"CAPTURE_TO_FILE", 2, 2, Change, &Self::SocketCaptureToFile},
        {"SAVE_TO_FILE", 2, 2, Change, &Self::SocketSaveToFile},
        {"LOAD_FROM_FILE", 2, 2, Change, &Self::SocketLoadFromFile},
        {"EXPORT_ALL_MATLAB", 2, 2, Change, &Self::SocketExportAllMatlab},
        {"EXPORT_ANALYZER", 3, 4, Change, &Self::SocketExportAnalyzer},
    };

    const QString word = fields.front().trimmed().toUpper();
    for (const Command& command : kCommands) {
        if (word == command.mWord && fields.size() >= command.mFewestFields && fields.size() <= command.mMostFields)
            return &command;
    }
    return nullptr;
}

// A capture, a job or a dialog relies on the sessions and the set-up staying as they are.
bool AutomationCommands::IsBusy() const
{
    return mIsWorking || !mWindow.GetPrimaryDisplay() || mWindow.IsCollecting() || IsInModalDialog();
}
