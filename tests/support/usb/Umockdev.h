#pragma once

// GLib has a member named like this keyword of Qt's.
#pragma push_macro("signals")
#undef signals
#include <umockdev.h>
#pragma pop_macro("signals")
