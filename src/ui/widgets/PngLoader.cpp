#include "ui/widgets/PngLoader.h"

#include <QFile>
#include <QImageReader>
#include <QResource>

// Lets the stream read from const memory.
#define ZLIB_CONST
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// The signature, then the first chunk, which must be the header: its length, its type, the width and the height.
constexpr std::array<unsigned char, 16> kSignatureAndHeaderStart = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                                                    0,    0,   0,   13,  'I',  'H',  'D',  'R'};
constexpr qint64 kHeaderBytes = kSignatureAndHeaderStart.size() + 8;
// Bit depth 8, colour type RGBA, compression deflate, filter method 0, not interlaced.
constexpr std::array<unsigned char, 5> kPlainRgba = {8, 6, 0, 0, 0};
// Far above any picture of ours; larger files are left to Qt's reader, which has its own limit.
constexpr qsizetype kMaxRowBytes = qsizetype{1} << 28;
static_assert(kMaxRowBytes <= std::numeric_limits<uInt>::max());

std::uint32_t BigEndian32(const char* bytes)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    return std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 | std::uint32_t{b[2]} << 8 | b[3];
}

std::optional<QSize> SizeFromHeader(QByteArrayView start)
{
    if (start.size() < kHeaderBytes ||
        std::memcmp(start.data(), kSignatureAndHeaderStart.data(), kSignatureAndHeaderStart.size()) != 0)
        return std::nullopt;
    const std::uint32_t width = BigEndian32(start.data() + 16);
    const std::uint32_t height = BigEndian32(start.data() + 20);
    // The format allows up to 2^31 - 1 either way, which QSize holds.
    if (width == 0 || height == 0 || width > 0x7fffffff || height > 0x7fffffff)
        return std::nullopt;
    return QSize(static_cast<int>(width), static_cast<int>(height));
}

struct Chunk {
    QByteArrayView type;
    QByteArrayView data;
};

// Cuts chunks from the front of the file, checking each one's length and CRC.
class ChunkReader {
public:
    explicit ChunkReader(QByteArrayView chunks) : mRest(chunks) {}

    std::optional<Chunk> Next()
    {
        if (mRest.size() < 12)
            return std::nullopt;
        const std::uint32_t length = BigEndian32(mRest.data());
        if (length > static_cast<std::uint64_t>(mRest.size() - 12))
            return std::nullopt;
        const QByteArrayView typeAndData = mRest.sliced(4, 4 + length);
        const auto crc = crc32(0, reinterpret_cast<const Bytef*>(typeAndData.data()), static_cast<uInt>(4 + length));
        if (crc != BigEndian32(mRest.data() + 8 + length))
            return std::nullopt;
        mRest = mRest.sliced(12 + length);
        return Chunk{typeAndData.first(4), typeAndData.sliced(4)};
    }

private:
    QByteArrayView mRest;
};

// An ancillary chunk, such as text or physical size, changes nothing about the pixels, unless it is one of those that
// can change colours or the orientation.
bool IsHarmless(QByteArrayView type)
{
    const bool ancillary = (type[0] & 0x20) != 0;
    return ancillary && type != "gAMA" && type != "sRGB" && type != "iCCP" && type != "cHRM" && type != "tRNS" &&
           type != "eXIf";
}

// Inflates a zlib stream that must fill the output exactly. The chunks' CRCs have checked every byte of the stream, so
// the stream is read raw, past its header, and zlib's second checksum over the output is left out; so is the copy of
// the output into a window, which zlib keeps only for streams that it may be asked to continue.
bool InflateExactly(QByteArrayView packed, QByteArray& output)
{
    // A header, at least one byte of data and the checksum.
    if (packed.size() < 7 || packed.size() > std::numeric_limits<uInt>::max())
        return false;
    const auto method = static_cast<unsigned char>(packed[0]);
    const auto flags = static_cast<unsigned char>(packed[1]);
    const bool plainDeflate = (method & 0x0f) == 8 && method >> 4 <= 7 && (method << 8 | flags) % 31 == 0 &&
                              (flags & 0x20) == 0; // no preset dictionary
    if (!plainDeflate)
        return false;

    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<const Bytef*>(packed.data() + 2);
    stream.avail_in = static_cast<uInt>(packed.size() - 2);
    stream.next_out = reinterpret_cast<Bytef*>(output.data());
    stream.avail_out = static_cast<uInt>(output.size());
    const bool filled = inflate(&stream, Z_FINISH) == Z_STREAM_END && stream.avail_out == 0;
    inflateEnd(&stream);
    return filled;
}

// The bytes of a file that is built into the program uncompressed, where they lie; none for any other file. The art is
// embedded so (see resources/CMakeLists.txt).
std::optional<QByteArrayView> EmbeddedBytes(const QString& file)
{
    const QResource resource(file);
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return std::nullopt;
    return QByteArrayView(resource.data(), resource.size());
}

} // namespace

QPixmap LoadPng(const QString& file)
{
    if (const std::optional<QByteArrayView> bytes = EmbeddedBytes(file))
        if (std::optional<QImage> image = DecodePlainPng(*bytes))
            return QPixmap::fromImage(*std::move(image));
    QImageReader reader(file, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImageReader(&reader);
}

std::optional<QSize> ReadPngSize(const QString& file)
{
    if (const std::optional<QByteArrayView> bytes = EmbeddedBytes(file))
        return SizeFromHeader(*bytes);
    QFile png(file);
    if (!png.open(QIODevice::ReadOnly))
        return std::nullopt;
    return SizeFromHeader(png.read(kHeaderBytes));
}

std::optional<QImage> DecodePlainPng(QByteArrayView file)
{
    const std::optional<QSize> size = SizeFromHeader(file);
    if (!size)
        return std::nullopt;
    ChunkReader chunks(file.sliced(kSignature.size()));
    const std::optional<Chunk> header = chunks.Next();
    if (!header || std::memcmp(header->data.data() + 8, kPlainRgba.data(), kPlainRgba.size()) != 0)
        return std::nullopt;

    // The image data may be split over several chunks, which must follow one another; the usual single one is used
    // where it lies.
    QByteArrayView packed;
    QByteArray joined;
    bool dataEnded = false;
    for (;;) {
        const std::optional<Chunk> chunk = chunks.Next();
        if (!chunk)
            return std::nullopt;
        if (chunk->type == "IEND")
            break;
        if (chunk->type == "IDAT") {
            if (dataEnded)
                return std::nullopt;
            if (packed.isEmpty()) {
                packed = chunk->data;
            } else {
                if (joined.isEmpty())
                    joined = packed.toByteArray();
                joined.append(chunk->data);
                packed = joined;
            }
        } else if (IsHarmless(chunk->type)) {
            dataEnded = !packed.isEmpty();
        } else {
            return std::nullopt;
        }
    }

    const qsizetype rowBytes = 1 + 4 * qsizetype{size->width()};
    if (rowBytes > kMaxRowBytes / size->height())
        return std::nullopt;
    QByteArray rows(rowBytes * size->height(), Qt::Uninitialized);
    if (!InflateExactly(packed, rows))
        return std::nullopt;

    QImage image(*size, QImage::Format_RGBA8888);
    if (image.isNull())
        return std::nullopt;
    for (int y = 0; y < size->height(); ++y) {
        const char* row = rows.constData() + y * rowBytes;
        if (row[0] != 0)
            return std::nullopt;
        std::memcpy(image.scanLine(y), row + 1, rowBytes - 1);
    }
    // Qt's reader gives straight ARGB, each pixel one native word: only the order of the bytes differs.
    image.convertTo(QImage::Format_ARGB32);
    return image;
}
