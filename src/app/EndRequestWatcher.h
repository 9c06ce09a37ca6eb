#pragma once

#include <QSocketNotifier>

#include <memory>

// Meets the system's requests to end the program (Platform::InstallEndRequestHandlers) on the GUI thread. Every event
// loop is left, a box's or a dialog's as well, which then returns as if it had been cancelled; the start, or the main
// window once its loop has returned, then ends the program as a close of the window does. Ending from outside every
// loop spares the window a close in the middle of what a dialog's caller was doing.
class EndRequestWatcher {
public:
    // After Qt's application is made.
    EndRequestWatcher();

private:
    void MeetRequest();

    // None where the handlers could not be installed: the system's default then ends the program.
    std::unique_ptr<QSocketNotifier> mNotifier;
};

// Once a request has left every loop: a dialog still open would have its answer taken as given when the window closes,
// so each is cancelled, as its Cancel button would. A capture's progress is left to the window's close, which ends the
// capture as a close does.
void CancelOpenDialogs();

// True once the system has asked the program to end; the first call that finds it so logs the request. The GUI thread.
bool IsEndRequested();
