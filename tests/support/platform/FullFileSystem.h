#pragma once

#include <filesystem>

// A small file system of its own over the folder, which Fill then fills to the last byte. It is mounted in a mount
// namespace of the calling thread's own, so it is seen by that thread and by the processes that it starts, and by
// nothing else on the machine. That needs root's privileges; without them IsMounted is false.
class FullFileSystem {
public:
    explicit FullFileSystem(const std::filesystem::path& folder);
    ~FullFileSystem();
    FullFileSystem(const FullFileSystem&) = delete;
    FullFileSystem& operator=(const FullFileSystem&) = delete;

    bool IsMounted() const { return mIsMounted; }
    // Writes a file beside what is there until no byte is left.
    void Fill() const;

private:
    const std::filesystem::path mFolder;
    bool mIsMounted = false;
};
