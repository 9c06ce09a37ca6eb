#pragma once

// Everything that the program does, from its first line to its last. Where the font configuration is already being
// read, as the launcher does, the function given waits for that reading; otherwise the program begins it itself.
int RunProgram(int argc, char** argv, void (*finishReadingFontConfiguration)() = nullptr);
