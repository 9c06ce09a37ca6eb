#include "ui/widgets/PngLoader.h"

#include "support/widgets/WidgetTest.h"
#include "ui/widgets/Picture.h"

#include <QDirIterator>
#include <QImageReader>
#include <QResource>
#include <QTemporaryFile>

#include <zlib.h>

#include <cstdint>

namespace {

using PngLoaderTest = WidgetTest;

QImage ReadWithQt(const QString& file)
{
    QImageReader reader(file, "png");
    return reader.read();
}

QPixmap PixmapWithQt(const QString& file)
{
    QImageReader reader(file, "png");
    return QPixmap::fromImageReader(&reader);
}

// Equal pixels in an equal format: a pixmap of another format is drawn by other code.
void ExpectSame(const QImage& actual, const QImage& expected, const QString& what)
{
    EXPECT_EQ(actual.format(), expected.format()) << what.toStdString();
    EXPECT_TRUE(!expected.isNull() && actual == expected) << what.toStdString();
}

TEST_F(PngLoaderTest, EveryPictureDecodesInPlaceAsQtReadsIt)
{
    int pictures = 0;
    for (QDirIterator files(Picture::ResourcePath(""), {"*.png"}, QDir::Files, QDirIterator::Subdirectories);
         files.hasNext(); ++pictures) {
        const QString file = files.next();
        const QResource resource(file);
        ASSERT_EQ(resource.compressionAlgorithm(), QResource::NoCompression) << file.toStdString();
        const std::optional<QImage> decoded = DecodePlainPng({resource.data(), resource.size()});
        ASSERT_TRUE(decoded) << file.toStdString();
        ExpectSame(*decoded, ReadWithQt(file), file);
        ExpectSame(LoadPng(file).toImage(), PixmapWithQt(file).toImage(), file);
    }
    EXPECT_GT(pictures, 100);
}

// Builds PNG files chunk by chunk, so that each case changes one thing of a file that is otherwise plain.
struct PngBuilder {
    int width = 3;
    int height = 2;
    unsigned char colourType = 6;
    unsigned char interlace = 0;
    unsigned char filter = 0;
    int extraRows = 0;

    static void Append32(QByteArray& bytes, std::uint32_t value)
    {
        for (const int shift : {24, 16, 8, 0})
            bytes.append(static_cast<char>(value >> shift & 0xff));
    }

    static QByteArray Chunk(const char* type, const QByteArray& data)
    {
        QByteArray chunk;
        Append32(chunk, static_cast<std::uint32_t>(data.size()));
        const QByteArray checked = QByteArray(type, 4) + data;
        chunk.append(checked);
        Append32(chunk, static_cast<std::uint32_t>(
                            crc32(0, reinterpret_cast<const Bytef*>(checked.constData()), checked.size())));
        return chunk;
    }

    QByteArray Header() const
    {
        QByteArray data;
        Append32(data, width);
        Append32(data, height);
        data.append(static_cast<char>(8));
        data.append(static_cast<char>(colourType));
        data.append('\0');
        data.append('\0');
        data.append(static_cast<char>(interlace));
        return Chunk("IHDR", data);
    }

    // Rows of varied pixels, some of them translucent, each led by the filter byte.
    QByteArray PackedRows() const
    {
        QByteArray rows;
        for (int y = 0; y < height + extraRows; ++y) {
            rows.append(static_cast<char>(filter));
            for (int x = 0; x < width; ++x)
                for (const int channel : {40 * x, 90 * y, 200, x == 1 ? 128 : 255})
                    rows.append(static_cast<char>(channel));
        }
        uLongf size = compressBound(rows.size());
        QByteArray packed(static_cast<qsizetype>(size), Qt::Uninitialized);
        compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(rows.constData()),
                  rows.size(), 9);
        packed.truncate(static_cast<qsizetype>(size));
        return packed;
    }
};

const QByteArray kSignature("\x89PNG\r\n\x1a\n", 8);

QString WriteTemporary(QTemporaryFile& file, const QByteArray& bytes)
{
    EXPECT_TRUE(file.open());
    file.write(bytes);
    file.close();
    return file.fileName();
}

// Whatever the own decoder takes, it reads as Qt does; whatever it leaves, Qt's reader still gets.
TEST_F(PngLoaderTest, FilesOfAnyOtherKindAreLeftToQtsReader)
{
    const PngBuilder plain;
    const QByteArray packed = plain.PackedRows();
    const QByteArray end = PngBuilder::Chunk("IEND", {});
    const QByteArray text = PngBuilder::Chunk("tEXt", QByteArray("Comment\0art", 11));
    const QByteArray single = PngBuilder::Chunk("IDAT", packed);
    const QByteArray firstHalf = PngBuilder::Chunk("IDAT", packed.left(5));
    const QByteArray secondHalf = PngBuilder::Chunk("IDAT", packed.mid(5));
    QByteArray badCrc = single;
    badCrc[badCrc.size() - 1] = static_cast<char>(badCrc.back() ^ 1);

    const auto with = [&](auto change) {
        PngBuilder builder;
        change(builder);
        return kSignature + builder.Header() + PngBuilder::Chunk("IDAT", builder.PackedRows()) + end;
    };
    const struct {
        const char* what;
        QByteArray file;
        bool decoded;
        bool qtReads;
    } cases[] = {
        {"plain", kSignature + plain.Header() + single + end, true, true},
        {"data in two chunks, text before", kSignature + plain.Header() + text + firstHalf + secondHalf + end, true,
         true},
        {"filtered rows", with([](PngBuilder& b) { b.filter = 2; }), false, true},
        {"interlaced", with([](PngBuilder& b) { b.interlace = 1; }), false, false},
        {"grey and alpha", with([](PngBuilder& b) { b.colourType = 4; }), false, false},
        {"gamma", kSignature + plain.Header() + PngBuilder::Chunk("gAMA", QByteArray("\0\0\xb1\x8f", 4)) + single + end,
         false, true},
        {"a palette", kSignature + plain.Header() + PngBuilder::Chunk("PLTE", QByteArray(3, '\0')) + single + end,
         false, true},
        {"text between the data", kSignature + plain.Header() + firstHalf + text + secondHalf + end, false, false},
        {"damaged data", kSignature + plain.Header() + badCrc + end, false, false},
        {"rows missing", kSignature + plain.Header() + firstHalf + end, false, false},
        {"a row too many", with([](PngBuilder& b) { b.extraRows = 1; }), false, true},
        {"no end", kSignature + plain.Header() + single, false, false},
        {"no data", kSignature + plain.Header() + end, false, false},
        {"only the signature", kSignature, false, false},
    };
    for (const auto& c : cases) {
        QTemporaryFile file;
        const QString path = WriteTemporary(file, c.file);
        const QImage qt = ReadWithQt(path);
        EXPECT_EQ(!qt.isNull(), c.qtReads) << c.what;
        const std::optional<QImage> decoded = DecodePlainPng(c.file);
        EXPECT_EQ(decoded.has_value(), c.decoded) << c.what;
        if (decoded)
            ExpectSame(*decoded, qt, c.what);
        const QPixmap loaded = LoadPng(path);
        EXPECT_EQ(loaded.toImage(), PixmapWithQt(path).toImage()) << c.what;
    }
    EXPECT_TRUE(LoadPng(Picture::ResourcePath("missing.png")).isNull());
}

} // namespace
