#include "core/files/FileStreams.h"

#include "core/files/SessionFileError.h"
#include "platform/AtomicFileWriter.h"

#include <filesystem>
#include <ostream>

namespace {

// A stop makes the archive's next write fail, which ends the writing at once.
class WriterBuffer : public std::streambuf {
public:
    WriterBuffer(AtomicFileWriter& writer, const FileWriteControl& control) : mWriter(writer), mControl(control) {}

protected:
    std::streamsize xsputn(const char* data, std::streamsize size) override
    {
        if (mControl.mStop.stop_requested())
            return 0;
        mWriter.Write(data, static_cast<std::size_t>(size));
        if (mWriter.HasFailed())
            return 0;
        if (mControl.mWrittenBytes)
            mControl.mWrittenBytes->fetch_add(static_cast<std::uint64_t>(size), std::memory_order_relaxed);
        return size;
    }

    int_type overflow(int_type character) override
    {
        const char byte = traits_type::to_char_type(character);
        return xsputn(&byte, 1) == 1 ? character : traits_type::eof();
    }

private:
    AtomicFileWriter& mWriter;
    const FileWriteControl& mControl;
};

} // namespace

std::ifstream OpenRegularFile(const std::string& path)
{
    std::ifstream stream;
    if (std::error_code error; std::filesystem::is_regular_file(path, error))
        stream.open(path, std::ios::binary);
    return stream;
}

void ReplaceFile(const std::string& path, const std::function<void(std::ostream&)>& write,
                 const FileWriteControl& control)
{
    AtomicFileWriter writer(path, control.mStop);
    WriterBuffer buffer(writer, control);
    std::ostream stream(&buffer);
    try {
        write(stream);
    } catch (const std::exception&) {
        // Of a failed write, only the writer knows the reason; a stopped one has none.
        if (!writer.HasFailed() && !control.mStop.stop_requested())
            throw;
    }
    if (writer.WasCancelled() || (!writer.HasFailed() && control.mStop.stop_requested()))
        throw FileWriteCancelled();
    if (writer.Commit())
        return;
    if (writer.WasCancelled())
        throw FileWriteCancelled();
    throw SessionFileError(writer.GetErrorText());
}
