#include "ui/widgets/FontConfiguration.h"

#include "foundation/ThreadStart.h"
#include "foundation/Threads.h"

#include <fontconfig/fontconfig.h>

#include <thread>

namespace {

// Joined by the wait, or at the latest when the program ends.
std::jthread& Reader()
{
    static std::jthread reader;
    return reader;
}

bool gBegun = false;

} // namespace

void BeginReadingFontConfiguration()
{
    if (gBegun)
        return;
    gBegun = true;
    // Qt asks for the same current configuration later and finds it loaded. Nothing else touches the configuration
    // until the wait, so it is not loaded twice.
    try {
        Reader() = StartThread("ReadFontConfiguration", [] {
            SetThreadName("ReadFontConfiguration");
            FcInit();
        });
    } catch (const ThreadStartError&) {
        // Qt then reads it on the GUI thread, as it would without this head start.
    }
}

void FinishReadingFontConfiguration()
{
    if (Reader().joinable())
        Reader().join();
}
