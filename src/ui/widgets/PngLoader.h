#pragma once

#include <QImageReader>
#include <QPixmap>
#include <QSize>

#include <optional>

// Null where there is no such file. Left to guess the format, Qt would load and ask every image plug-in first, which
// is a noticeable part of the program's start.
inline QPixmap LoadPng(const QString& file)
{
    QImageReader reader(file, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImageReader(&reader);
}

// The size that a PNG file's header gives, without decoding the image. None where there is no such file or it does not
// begin as a PNG file must.
std::optional<QSize> ReadPngSize(const QString& file);
