#pragma once

#include <string>

// All that a pipe opened without waiting holds now, read until it has nothing more for the moment or its writer has
// closed.
std::string ReadWhatWaits(int reader);
