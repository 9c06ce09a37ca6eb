#pragma once

#include <QImageReader>
#include <QPixmap>

// Null where there is no such file. Left to guess the format, Qt would load and ask every image plug-in first, which
// is a noticeable part of the program's start.
inline QPixmap LoadPng(const QString& file)
{
    QImageReader reader(file, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImageReader(&reader);
}
