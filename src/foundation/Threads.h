#pragma once

#include "platform/ThreadControl.h"

#include <string_view>
#include <thread>

// The first call of every thread that we start. Names it for debuggers and crash dumps, and sets aside the stack on
// which a stack overflow in it can still be reported.
void SetThreadName(std::string_view name);

namespace ThreadPriority {

using Level = Platform::ThreadPriorityLevel;

// A level that the system refuses is ignored: raising a priority takes rights that most users lack.
void SetThreadPriorty(std::jthread& thread, Level level);
void SetThreadPriorty(std::thread& thread, Level level);
void SetCurrentThreadPriority(Level level);

} // namespace ThreadPriority
