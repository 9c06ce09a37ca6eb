#include "app/EndRequestWatcher.h"

#include "foundation/VorskDebug.h"
#include "platform/EndRequests.h"
#include "ui/dialogs/capture/ProgressDialog.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

#include <cstring>
#include <utility>
#include <vector>

namespace {
// Once, by whichever notices the request first.
void LogEndRequest(int signalNumber)
{
    static bool sIsLogged = false;
    if (!std::exchange(sIsLogged, true)) {
        const char* name = sigabbrev_np(signalNumber);
        VORSK_LOG("Ending at the request of SIG%s", name ? name : "?");
    }
}
} // namespace

EndRequestWatcher::EndRequestWatcher()
{
    if (const int descriptor = Platform::GetEndRequestDescriptor(); descriptor >= 0) {
        mNotifier = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
        QObject::connect(mNotifier.get(), &QSocketNotifier::activated, [this] { MeetRequest(); });
    }
}

void EndRequestWatcher::MeetRequest()
{
    Platform::DrainEndRequests();
    // A request is noted before its byte is written. Bytes without one came from elsewhere, such as a save to the
    // pipe's name under /proc, and ask for nothing.
    const int signalNumber = Platform::GetEndRequestSignal();
    if (signalNumber == 0)
        return;
    LogEndRequest(signalNumber);
    QCoreApplication::exit(0);
}

void CancelOpenDialogs()
{
    // A dialog's cancel may take others with it.
    std::vector<QPointer<QWidget>> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        windows.emplace_back(widget);
    for (const QPointer<QWidget>& widget : windows) {
        auto* dialog = qobject_cast<QDialog*>(widget.data());
        if (dialog && dialog->isVisible() && !qobject_cast<ProgressDialog*>(dialog))
            dialog->reject();
    }
}

bool IsEndRequested()
{
    const int signalNumber = Platform::GetEndRequestSignal();
    if (signalNumber != 0)
        LogEndRequest(signalNumber);
    return signalNumber != 0;
}
