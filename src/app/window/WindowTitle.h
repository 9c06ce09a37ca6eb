#pragma once

#include <string>

class Session;

// "Brelix Vorsk - [Connected] - [file name] - [24 MHz Digital, 1 s]", without the parts that do not apply.
// `shown` is null on the empty capture tab.
std::string FormatWindowTitle(bool realDeviceConnected, const Session* shown);
