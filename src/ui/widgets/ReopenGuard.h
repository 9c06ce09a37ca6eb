#pragma once

#include <QDeadlineTimer>

// Keeps the press that closed a pop-up from opening it again. A pop-up swallows such a press on its own anchor, so
// only a button that is not the anchor needs this.
class ReopenGuard {
public:
    void PopupClosed() { mQuietUntil.setRemainingTime(kQuietMilliseconds, Qt::PreciseTimer); }
    bool MayOpen() const { return mQuietUntil.hasExpired(); }

private:
    static constexpr int kQuietMilliseconds = 50;

    QDeadlineTimer mQuietUntil;
};
