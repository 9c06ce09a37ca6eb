#pragma once

// Makes the pictures, the fonts and the style sheet available under ":/Resources". Without a call, the linker would
// leave them out of the program.
void RegisterResources();
