#pragma once

#include "platform/Console.h"
#include "platform/StreamTarget.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>

// Writes a file so that it appears whole or not at all. The bytes go to a file beside the target, which Commit flushes
// to the disk and renames; until then, and after any failure, an earlier file of that name is untouched. Destroying
// the writer without committing discards what was written.
//
// Where the file system allows it, that file has no name until Commit links it under a hidden one and renames that over
// the target, so a process killed during the write leaves nothing behind. Elsewhere it has a hidden name throughout.
//
// The first failure sticks and later writes do nothing, so a caller may check only Commit; long jobs poll HasFailed.
// A symbolic link is followed, a replaced file keeps its permissions, its extended attributes (the access list among
// them, and no other that its folder would give a new file) and, where the system allows it, its owner and group, and a
// write-protected one is refused. A group that the replacement cannot keep loses its rights rather than hand them to
// another group. A file that the folder lets only its owner replace (a sticky folder such as /tmp) is refused before
// anything is written. In a sticky folder that anybody may write, a link or a file of another user's, unless the folder
// is that user's, may be a trap and is refused too. Every name is taken relative to the target's folder, so any path
// that the system takes for the target works, however long.
//
// A target that cannot be replaced is written through, as a stream: a pipe, a socket, a device, and any file named
// through the system's table of open files (/dev/stdout, /dev/fd/N, /proc/self/fd/N) that is one of the process's
// standard streams or was given to it at its start; the descriptors that it opened itself are refused. One of its own
// outputs, such as a log file that standard output goes to, gets the bytes at its own position, after what it holds.
// The log waits while the writer lives, so that the file comes out whole. A regular file that another process has open
// (/proc/PID/fd/N) is replaced where it is named, as any file is.
//
// A stop requested on `stop` before the new file takes its place keeps the earlier file, and ends a wait for a stream
// that takes nothing.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const std::string& path, std::stop_token stop = {});
    // What would keep a file from being written at `path`, in the words of GetErrorText; empty when nothing does. It
    // makes nothing, and opens no pipe, whose reader would take the close for the end of what it reads.
    static std::string Check(const std::string& path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Small writes are buffered and cost a copy; large ones go straight to the file.
    void Write(const void* data, std::size_t size)
    {
        if (size != 0 && size <= kBufferSize - mBuffered) {
            std::memcpy(mBuffer.get() + mBuffered, data, size);
            mBuffered += size;
        } else {
            WriteBeyondBuffer(static_cast<const char*>(data), size);
        }
    }
    void Write(std::string_view text) { Write(text.data(), text.size()); }

    // For a writer that knows the length of the whole file: the file system can then lay it out at once, which makes
    // the writes cheaper. Commit gives back what was not written, and a file that is thrown away takes it with it.
    void ExpectSize(std::uint64_t bytes);

    // True when the file now stands under its name. Call it once.
    [[nodiscard]] bool Commit();

    bool HasFailed() const { return !mError.empty(); }
    // The failure was the stop: nothing took the earlier file's place.
    bool WasCancelled() const { return mCancelled; }

    // A stream: what was written has already gone out, and there is no earlier file to keep.
    bool WritesInPlace() const { return mKind == Kind::Stream; }

    // The system's reason, fit to show to the user, such as "No space left on device".
    const std::string& GetErrorText() const { return mError; }

private:
    static constexpr std::size_t kBufferSize = 256 * 1024;

    // Stream writes to the target itself; Unnamed awaits a name, which Commit gives it; Named has one from the start.
    enum class Kind { Stream, Unnamed, Named };
    enum class Purpose { Write, Check };

    AtomicFileWriter(const std::string& path, std::stop_token stop, Purpose purpose);

    void FindTarget(const std::string& path);
    std::optional<std::string> ReadLink(int folder);
    std::optional<std::string> ReadDescriptorLink(int folder);
    void OpenStream(mode_t type);
    void HoldTheConsole();
    void OpenBeside(bool isNew);
    void OpenNamed(bool isNew);
    void Name();
    void KeepWhatTheSystemKeeps(const struct stat& existing);
    bool CommitStream();
    bool Replace();
    void WriteBeyondBuffer(const char* data, std::size_t size);
    void FlushBuffer();
    void WriteToFile(const char* data, std::size_t size);
    void Fail(int errorNumber);
    void Cancel();

    // The folder that holds the target once links are followed, opened only to name things in it, and the target's
    // name there.
    int mFolder = -1;
    std::string mName;
    // The target is named in a folder of /proc, through which only the system can follow it.
    bool mInProcFileSystem = false;
    // The device and inode of a file that another process has open, which the path that it was followed to must name.
    std::optional<std::pair<dev_t, ino_t>> mReachedThrough;
    // The name of the file beside the target, while it has one.
    std::string mTemporaryName;
    Kind mKind = Kind::Stream;
    Platform::StreamTarget::Wait mStreamWait = Platform::StreamTarget::Wait::InPoll;
    bool mCutAtEnd = false;
    std::optional<Platform::ConsoleHold> mOutputHold;
    std::optional<Platform::ConsoleHold> mErrorHold;
    std::stop_token mStop;
    std::string mError;
    bool mCancelled = false;
    int mFile = -1;
    std::unique_ptr<char[]> mBuffer;
    std::size_t mBuffered = 0;
    std::uint64_t mWritten = 0;
    std::uint64_t mSentToDisk = 0;
    std::uint64_t mSetAside = 0;
};
