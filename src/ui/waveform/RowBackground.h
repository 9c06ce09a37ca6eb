#pragma once

#include <QSize>
#include <QString>

class QPainter;

// Fills a widget of that size from three pictures of one folder: "top.png" and "bottom.png" are stretched in width
// only, and the middle one, given by its name, takes the rest.
void DrawRowBackground(QPainter& painter, QSize size, const QString& folder, const QString& middleName);
