#pragma once

namespace Platform {

struct FaultContext;

// Writes a text file for a developer: the signal and the registers (unless `fault` is null), the module map, and the
// calling thread's stack in the form that addr2line takes. Signal-safe; failures are passed over.
void WriteCrashDump(const char* path, const FaultContext* fault);

} // namespace Platform
