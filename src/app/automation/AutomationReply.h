#pragma once

#include <QByteArray>

#include <memory>
#include <utility>

class QIODevice;

// The answer to one command: its lines or its file, if any, and then "ACK" or "NAK".
struct AutomationReply {
    static AutomationReply Of(bool success) { return {.mSuccess = success}; }
    static AutomationReply WithLines(QByteArray lines) { return {.mSuccess = true, .mLines = std::move(lines)}; }
    static AutomationReply WithFile(std::shared_ptr<QIODevice> file)
    {
        return {.mSuccess = true, .mFile = std::move(file)};
    }

    bool mSuccess = false;
    QByteArray mLines = {};
    // Open for reading.
    std::shared_ptr<QIODevice> mFile = {};
};
