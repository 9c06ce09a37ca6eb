#pragma once

class QPainterPath;

namespace Art {

// Reads a path in the notation described at Solid(). Throws std::runtime_error where it cannot.
QPainterPath ParsePath(const char* text);

} // namespace Art
