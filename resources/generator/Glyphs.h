#pragma once

#include "generator/Shapes.h"

// The glyphs that more than one family needs. Each centres itself on its canvas; the comments give their sizes.
namespace Art {

Shape Chevron(QColor color, Side pointing);                // 5 x 9 pointing left or right, else 9 x 5
Shape Triangle(QColor color, Side pointing, int base = 8); // the base, by half of it
Shape Cross(QColor color, int size = 8);
Shape Plus(QColor color, int size = 9);          // an odd size
Shape Check(QColor color);                       // 10 x 8
Shape Gear(QColor color, int size = 14);         // an even size
Shape Magnifier(QColor color);                   // 13 x 13
Shape Grip(QColor color, int columns, int rows); // 2 x 2 dots, 2 apart

} // namespace Art
