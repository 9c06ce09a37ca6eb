#pragma once

class QImage;

namespace Art {

class Family;

// Every drawing of the family under its first path, on a dark and on a light ground. Each shows twice at double size:
// with the pixels of a normal screen enlarged, and as a screen with a scale factor of 2 gets it.
QImage DrawContactSheet(const Family& family);

} // namespace Art
