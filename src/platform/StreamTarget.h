#pragma once

#include <stop_token>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace Platform {

// A target that is written through as it stands, never replaced: a pipe, a socket, a device, or a file that a process
// has open, named by the system's table of its open files (/proc/self/fd/N, and so /dev/stdout and /dev/fd/N).
struct StreamTarget {
    // Owned by the caller; -1 when it could not be opened, and then `mError` says why.
    int mFile = -1;
    std::string mError;
    // How a write waits for a reader that takes nothing, so that a stop ends the wait. A description of its own waits
    // in poll(), and so does a socket, written with send(). A description shared with the program's other users, and
    // with other processes, keeps the mode that they rely on: there the write itself waits and is interrupted.
    enum class Wait { InPoll, InSend, InWrite };
    Wait mWait = Wait::InPoll;
    // A regular file opened afresh is written from its start, and its old bytes beyond the new ones are cut off at the
    // end. One of this process's own open outputs is written at its own position instead, as a stream is.
    bool mCutAtEnd = false;
};

// `type` is the S_IFMT bits of what the name leads to. `throughOpenFiles` says that the name is one of the magic links
// of /proc: the system leads it to the open file itself, whose path may no longer exist or be another's. A descriptor
// of the program's own that is no standard stream and was not given to it at its start is for the caller to refuse.
StreamTarget OpenStreamTarget(int folder, const std::string& name, mode_t type, bool throughOpenFiles);

// True for a folder of /proc. Its links lead to open files, whose paths may no longer exist or may be other files
// now, or to what has no path at all, such as a pipe: only the system can follow them, and nothing is made there.
bool IsInProcFileSystem(int folder);

// Writes all of `bytes` to a stream that OpenStreamTarget opened. A stream that takes no more is waited for, and the
// wait ends with ECANCELED within a tenth of a second once `stop` is requested, however the stream was opened.
// Returns 0 or the error number.
int WriteToStream(int file, StreamTarget::Wait wait, std::string_view bytes, const std::stop_token& stop);

} // namespace Platform
