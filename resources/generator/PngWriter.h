#pragma once

#include <QByteArray>
#include <QImage>

namespace Art {

// A PNG file of the image as 8-bit RGBA, not interlaced, every row stored unfiltered. Qt's writer filters rows, which
// packs them a little tighter but leaves the program to undo the filters for every picture at start; a plain row is
// inflated straight into place.
QByteArray EncodePlainPng(const QImage& image);

} // namespace Art
