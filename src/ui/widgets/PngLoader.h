#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QPixmap>
#include <QSize>

#include <optional>

// Null where there is no such file. Our own pictures are read by DecodePlainPng straight from the program's memory;
// anything else goes to Qt's reader, told that it is a PNG file: left to guess, Qt would load and ask every image
// plug-in first, which is a noticeable part of the program's start.
QPixmap LoadPng(const QString& file);

// The size that a PNG file's header gives, without decoding the image. None where there is no such file or it does not
// begin as a PNG file must.
std::optional<QSize> ReadPngSize(const QString& file);

// The image of a PNG file as the art generator writes them: 8-bit RGBA, not interlaced, every row unfiltered, no
// palette. The image has the format and the pixels that Qt's reader gives. None for any file that is not exactly of
// that kind or is damaged; Qt's reader is then the one to decode it or to say why not. Decoding that way costs a single
// inflate, where Qt's reader inflates row by row and undoes each row's filter.
std::optional<QImage> DecodePlainPng(QByteArrayView file);
