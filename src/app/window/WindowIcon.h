#pragma once

// Gives every window the program's icon: the sizes for a task bar at once, and the large ones, which take a tenth of
// the whole start to read, a moment later.
void InstallWindowIcon();
