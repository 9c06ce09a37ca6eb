#include "generator/PngWriter.h"

#include <zlib.h>

#include <cstdint>
#include <stdexcept>

namespace Art {
namespace {

void AppendBigEndian32(QByteArray& bytes, std::uint32_t value)
{
    for (const int shift : {24, 16, 8, 0})
        bytes.append(static_cast<char>(value >> shift & 0xff));
}

void AppendChunk(QByteArray& file, const char (&type)[5], const QByteArray& data)
{
    AppendBigEndian32(file, static_cast<std::uint32_t>(data.size()));
    const qsizetype typeStart = file.size();
    file.append(type, 4);
    file.append(data);
    const auto* checked = reinterpret_cast<const Bytef*>(file.constData() + typeStart);
    AppendBigEndian32(file, static_cast<std::uint32_t>(crc32(0, checked, static_cast<uInt>(4 + data.size()))));
}

} // namespace

QByteArray EncodePlainPng(const QImage& image)
{
    // The same straight alpha that Qt's writer stores.
    const QImage straight = image.convertToFormat(QImage::Format_ARGB32);
    const int width = straight.width();
    const int height = straight.height();

    QByteArray header;
    AppendBigEndian32(header, static_cast<std::uint32_t>(width));
    AppendBigEndian32(header, static_cast<std::uint32_t>(height));
    // 8 bits, RGBA, deflate, the one filter method (each row says None below), not interlaced
    header.append("\x08\x06\x00\x00\x00", 5);

    QByteArray rows;
    rows.reserve(height * (1 + 4 * qsizetype{width}));
    for (int y = 0; y < height; ++y) {
        rows.append('\0'); // filter type None
        const auto* line = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
        for (int x = 0; x < width; ++x)
            for (const int channel : {qRed(line[x]), qGreen(line[x]), qBlue(line[x]), qAlpha(line[x])})
                rows.append(static_cast<char>(channel));
    }
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    QByteArray packed(static_cast<qsizetype>(packedSize), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(rows.constData()), static_cast<uLong>(rows.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("Cannot compress a picture");
    packed.truncate(static_cast<qsizetype>(packedSize));

    QByteArray file("\x89PNG\r\n\x1a\n", 8);
    AppendChunk(file, "IHDR", header);
    AppendChunk(file, "IDAT", packed);
    AppendChunk(file, "IEND", {});
    return file;
}

} // namespace Art
