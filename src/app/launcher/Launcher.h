#pragma once

#include <string>
#include <vector>

// The start of the program, before any of its libraries or Qt's is loaded.
//
// Loading them takes about as long as reading the system's font configuration, and neither needs the other; so the
// launcher begins the reading on a thread of its own, then loads the program's library from beside itself and runs
// it. The further modules, also from beside the launcher, are loaded after the program's library and before it runs.
int LaunchProgram(int argc, char** argv, const std::vector<std::string>& furtherModules = {});
