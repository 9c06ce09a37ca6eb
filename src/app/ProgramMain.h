#pragma once

// Everything that the program's main does, from the first line to the last: its own main and the launch timing
// both start the program through here.
int RunProgram(int argc, char** argv);
