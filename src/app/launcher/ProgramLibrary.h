#pragma once

// What the launcher and the program's library agree on. Plain C, so that the launcher needs none of the program's
// libraries.
inline constexpr const char* kProgramLibraryName = "libvorsk_program.so";
inline constexpr const char* kProgramEntryName = "VorskProgramMain";

// Runs the program. The font configuration is being read on another thread; the second argument waits for that.
using ProgramEntry = int (*)(int argc, char** argv, void (*finishReadingFontConfiguration)());
