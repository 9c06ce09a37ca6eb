#pragma once

// From now on, every fsync of the calling thread, and of the threads that it starts later, waits until ReleaseFlushes
// and then succeeds without flushing anything, as on a disk that is slow to flush. There is no way back: once released,
// a flush returns at once. False when the system does not let a process filter its own calls.
bool HoldFlushes();

// How many flushes have begun to wait so far.
int FlushesHeld();

void ReleaseFlushes();
