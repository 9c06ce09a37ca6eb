#pragma once

// Preloaded into a program, this makes its disk slow to flush in one folder: a flush of a file below the folder that
// this variable names takes kSlowFlushSeconds, whatever signal comes meanwhile, as one that waits on the disk does.
// Flushes elsewhere, and of the folder itself, go straight to the system.
inline constexpr const char* kSlowFlushesBelowVariable = "VORSK_SLOW_FLUSHES_BELOW";

inline constexpr int kSlowFlushSeconds = 4;

// Made beside the folder, not in it, when a slow flush begins.
inline constexpr const char* kSlowFlushBegunEnding = ".flushing";
