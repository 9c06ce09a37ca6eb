#pragma once

#include "app/automation/AutomationReply.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>

class VorskWindow;

// What the automation commands do. Each gets exactly one reply, and "ACK" only once its work is done.
class AutomationCommands : public QObject {
public:
    using Reply = std::function<void(AutomationReply)>;

    // `reply` takes the replies given while a command runs, `laterReply` the one to a command that returned without
    // its reply.
    AutomationCommands(VorskWindow& window, Reply reply, Reply laterReply);

    // A command that shows a dialog returns when that has closed; meanwhile this may be called again. False when the
    // reply comes later, once the command's work has ended (a capture): at most one command at a time waits so.
    bool ProcessSocketCommand(const std::string& command);

private:
    // Nothing for a command that is answered later.
    using Outcome = std::optional<AutomationReply>;
    // The first field is the command word.
    using Handler = Outcome (AutomationCommands::*)(const QStringList& fields);
    struct Command;

    static const Command* FindCommand(const QStringList& fields);
    bool IsBusy() const;

    // Queries and the capture set-up: AutomationCommands_Setup.cpp
    Outcome SocketGetSampleRate(const QStringList& fields);
    Outcome SocketGetNumSamples(const QStringList& fields);
    Outcome SocketGetCapturePretriggerBufferSize(const QStringList& fields);
    Outcome SocketGetAnalyzers(const QStringList& fields);
    Outcome SocketSetSampleRate(const QStringList& fields);
    Outcome SocketSetCaptureSeconds(const QStringList& fields);
    Outcome SocketSetCapturePretriggerBufferSize(const QStringList& fields);

    // Captures and files: AutomationCommands_Files.cpp
    Outcome SocketCapture(const QStringList& fields);
    Outcome SocketCaptureToFile(const QStringList& fields);
    Outcome SocketSaveToFile(const QStringList& fields);
    Outcome SocketLoadFromFile(const QStringList& fields);
    Outcome SocketExportAllMatlab(const QStringList& fields);
    Outcome SocketExportAnalyzer(const QStringList& fields);
    Outcome StartCapture(std::string savePath);
    void CaptureEndedSlot(bool success);

    VorskWindow& mWindow;
    const Reply mReply;
    const Reply mLaterReply;
    // A command that changes something has not returned yet.
    bool mIsWorking = false;
    // Set while a command waits for its capture: where to save it, or empty.
    std::optional<std::string> mPendingCapture;
};
