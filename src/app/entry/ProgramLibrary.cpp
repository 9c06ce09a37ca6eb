// The one symbol that the program's library shows: the launcher's way in.

#include "app/launcher/ProgramLibrary.h"
#include "app/ProgramMain.h"

#include <type_traits>

extern "C" __attribute__((visibility("default"))) int VorskProgramMain(int argc, char** argv,
                                                                       void (*finishReadingFontConfiguration)())
{
    return RunProgram(argc, argv, finishReadingFontConfiguration);
}

static_assert(std::is_same_v<decltype(&VorskProgramMain), ProgramEntry>);
