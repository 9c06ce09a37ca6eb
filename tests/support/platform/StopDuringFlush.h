#pragma once

#include <stop_token>

// From now on, every fsync of this process requests a stop on `source` and then succeeds without flushing anything, as
// if the user had cancelled while the disk was busy with it. There is no way back, so call it in a child process. False
// when the system does not let a process filter its own calls.
bool StopDuringFlush(std::stop_source& source);
