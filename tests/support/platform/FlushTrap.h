#pragma once

#include <signal.h>

// From now on, every fsync of the calling thread, and of the threads that it starts later, runs `instead` as a signal
// handler in place of the call, which then returns what ReturnFromTrappedCall leaves. There is no way back. False when
// the system does not let a process filter its own calls.
bool TrapEveryFlush(void (*instead)(int, siginfo_t*, void*));

// For the handler: the value that the trapped call returns.
void ReturnFromTrappedCall(void* context, long value);
