#include "app/EndRequestWatcher.h"

#include "foundation/VorskDebug.h"
#include "platform/EndRequests.h"

#include <QCoreApplication>

#include <cstring>
#include <utility>

EndRequestWatcher::EndRequestWatcher() : mNotifier(Platform::GetEndRequestDescriptor(), QSocketNotifier::Read)
{
    mNotifier.setEnabled(Platform::GetEndRequestDescriptor() >= 0);
    QObject::connect(&mNotifier, &QSocketNotifier::activated, [this] { MeetRequest(); });
}

void EndRequestWatcher::MeetRequest()
{
    Platform::DrainEndRequests();
    IsEndRequested();
    QCoreApplication::exit(0);
}

bool IsEndRequested()
{
    const int signalNumber = Platform::GetEndRequestSignal();
    static bool sIsLogged = false;
    if (signalNumber != 0 && !std::exchange(sIsLogged, true)) {
        const char* name = sigabbrev_np(signalNumber);
        VORSK_LOG("Ending at the request of SIG%s", name ? name : "?");
    }
    return signalNumber != 0;
}
