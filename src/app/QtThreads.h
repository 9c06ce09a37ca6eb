#pragma once

// Makes Qt's own threads now: the pool behind its large image conversions, scalings and fills, and under X11 the D-Bus
// connection behind accessibility, which showing a window would make. Qt waits for good on any of them that the system
// refuses, and stays hung once threads are free again, so they are made while there is room, before anything of Qt
// needs one, and the pool's are kept for the program's life instead of being made again after a pause. Throws
// ThreadStartError when there is no room: a pool that has lost a thread then waits for it at exit as well, so the
// caller ends the process without Qt's clean-up.
void StartQtThreads();
