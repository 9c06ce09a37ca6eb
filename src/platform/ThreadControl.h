#pragma once

#include <string_view>
#include <thread>

namespace Platform {

enum class ThreadPriorityLevel : int { AboveNormal = -1, Normal = 0, BelowNormal = 1, Lowest = 2 };

// Debuggers see the first 15 bytes. The main thread keeps the program's name, which is what process lists show.
void SetCurrentThreadName(std::string_view name);

// The whole name given above, or "". Signal-safe.
const char* GetCurrentThreadName();

// Both return false when the system refuses.
bool SetThreadPriority(std::thread::native_handle_type thread, ThreadPriorityLevel level);
bool SetCurrentThreadPriority(ThreadPriorityLevel level);

} // namespace Platform
