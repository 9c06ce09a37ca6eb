#pragma once

// From now on, every call of this process that sets an extended attribute fails as on a file system that has none.
// There is no way back, so call it in a child process. False when the system does not let a process filter its own
// calls.
bool RefuseExtendedAttributes();
