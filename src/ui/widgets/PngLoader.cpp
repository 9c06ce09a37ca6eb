#include "ui/widgets/PngLoader.h"

#include <QFile>

#include <array>
#include <cstdint>
#include <cstring>

namespace {

// The signature, then the first chunk, which must be the header: its length, its type, the width and the height.
constexpr std::array<unsigned char, 16> kSignatureAndHeaderStart = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                                                    0,    0,   0,   13,  'I',  'H',  'D',  'R'};
constexpr qint64 kHeaderBytes = kSignatureAndHeaderStart.size() + 8;

std::uint32_t BigEndian32(const char* bytes)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    return std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 | std::uint32_t{b[2]} << 8 | b[3];
}

} // namespace

std::optional<QSize> ReadPngSize(const QString& file)
{
    QFile png(file);
    if (!png.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray header = png.read(kHeaderBytes);
    if (header.size() != kHeaderBytes ||
        std::memcmp(header.constData(), kSignatureAndHeaderStart.data(), kSignatureAndHeaderStart.size()) != 0)
        return std::nullopt;
    const std::uint32_t width = BigEndian32(header.constData() + 16);
    const std::uint32_t height = BigEndian32(header.constData() + 20);
    // The format allows up to 2^31 - 1 either way, which QSize holds.
    if (width == 0 || height == 0 || width > 0x7fffffff || height > 0x7fffffff)
        return std::nullopt;
    return QSize(static_cast<int>(width), static_cast<int>(height));
}
