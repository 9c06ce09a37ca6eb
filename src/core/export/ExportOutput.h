#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>

class AtomicFileWriter;

// Unwinds a writer whose export has been cancelled.
struct ExportCancelled {};

// The file of an export, written block by block. Between blocks it publishes the progress and looks for a cancel, so a
// writer needs no checks of its own: any operation may throw ExportCancelled or ExportError.
//
// The bytes go to a new file beside the target, which only Close puts in its place: until then, and after a failure
// or a cancel, an earlier file of that name stays as it was, and the new one is thrown away with the room it took.
class ExportOutput {
public:
    static constexpr std::size_t kRoom = 64 * 1024;

    // Throws ExportError when no file can be written there.
    ExportOutput(const std::string& path, std::stop_token stop, std::atomic<double>& progress);
    ~ExportOutput();

    // For formatting in place: room for kRoom bytes, of which those before `end` are then kept.
    char* Reserve()
    {
        if (mUsed >= kBlockSize)
            Flush(kBlockSize);
        return mBlock.get() + mUsed;
    }
    void Keep(const char* end) { mUsed = static_cast<std::size_t>(end - mBlock.get()); }

    // Whole blocks at the front go to the file straight from the caller's memory when nothing waits before them.
    void Write(std::string_view bytes);

    // For a writer that knows the length of the whole file: the file system can then lay it out at once, which makes
    // the writes cheaper. What is not written in the end is given back.
    void ExpectSize(std::uint64_t bytes);

    // The work is done when the position, in whatever unit the writer likes, has come from `first` to `last`.
    void SetWork(std::uint64_t first, std::uint64_t last);
    void SetPosition(std::uint64_t position) { mPosition = position; }
    // For a writer that works long without output.
    void CheckIn();
    // For a writer that waits: a cancel ends the wait.
    const std::stop_token& GetStopToken() const { return mStop; }

    // Only after this has returned is the file complete and in its place.
    void Close();

private:
    // The file system is fastest when every write is one whole block; what lies beyond it waits for the next.
    static constexpr std::size_t kBlockSize = 512 * 1024;

    void Flush(std::size_t size);
    void WriteToFile(const char* bytes, std::size_t size);
    [[noreturn]] void Fail() const;

    std::unique_ptr<AtomicFileWriter> mFile;
    std::stop_token mStop;
    std::atomic<double>& mProgress;
    std::unique_ptr<char[]> mBlock;
    std::size_t mUsed = 0;
    std::uint64_t mFirst = 0;
    std::uint64_t mLast = 0;
    std::uint64_t mPosition = 0;
};
