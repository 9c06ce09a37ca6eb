#include "core/files/FileStreams.h"

#include "core/files/SessionFileError.h"
#include "platform/AtomicFileWriter.h"

#include <filesystem>
#include <ostream>

namespace {

class WriterBuffer : public std::streambuf {
public:
    explicit WriterBuffer(AtomicFileWriter& writer) : mWriter(writer) {}

protected:
    std::streamsize xsputn(const char* data, std::streamsize size) override
    {
        mWriter.Write(data, static_cast<std::size_t>(size));
        return mWriter.HasFailed() ? 0 : size;
    }

    int_type overflow(int_type character) override
    {
        const char byte = traits_type::to_char_type(character);
        return xsputn(&byte, 1) == 1 ? character : traits_type::eof();
    }

private:
    AtomicFileWriter& mWriter;
};

} // namespace

std::ifstream OpenRegularFile(const std::string& path)
{
    std::ifstream stream;
    if (std::error_code error; std::filesystem::is_regular_file(path, error))
        stream.open(path, std::ios::binary);
    return stream;
}

void ReplaceFile(const std::string& path, const std::function<void(std::ostream&)>& write)
{
    AtomicFileWriter writer(path);
    WriterBuffer buffer(writer);
    std::ostream stream(&buffer);
    try {
        write(stream);
    } catch (const std::exception&) {
        // Of a failed write, only the writer knows the reason.
        if (!writer.HasFailed())
            throw;
    }
    if (!writer.Commit())
        throw SessionFileError(writer.GetErrorText());
}
