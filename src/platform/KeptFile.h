#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// A small file of the system that is read again and again, such as a limit of a control group. It stays open, and each
// read takes one call from its start into a buffer that is kept too: opening it anew would cost a walk of its path,
// which takes longer than the read. One that is missing is looked for again at each read, and one that went away or
// was replaced since it was opened is opened again. Not for use by two threads at once.
class KeptFile {
public:
    explicit KeptFile(std::filesystem::path path);
    ~KeptFile();
    KeptFile(const KeptFile&) = delete;
    KeptFile& operator=(const KeptFile&) = delete;

    // The whole content; nothing when the file cannot be read. The view lasts until the next Read.
    std::optional<std::string_view> Read();

private:
    bool Open();
    void Close();
    // False when the descriptor no longer reads the file that its path names.
    bool StillNamed() const;

    const std::filesystem::path mPath;
    int mFile = -1;
    std::string mContent;
};

} // namespace Platform
