#pragma once

#include "art/Palette.h"
#include "generator/Glyphs.h"
#include "generator/Shapes.h"

#include <QImage>
#include <QString>

// All that a file in art/ needs to include.
namespace Art {

using namespace Palette;

// Shapes on one canvas, and the files that are cut out of it.
struct Drawing {
    struct File {
        QString path;
        QRect area;
    };

    QImage Render(int scale) const;

    QSize size;
    Shapes shapes;
    std::vector<File> files;
};

// The pictures of one part of the interface. A Family object at namespace scope enrols itself.
class Family {
public:
    // A slice without a path is left out.
    struct Slice {
        QString path;
        int length;
    };

    Family(QString name, void (*describe)(Family&));

    // Every family, with its pictures described, in the order of the names.
    static std::vector<Family> DescribeAll();

    // Paths are relative to the art folder and end in ".png".
    void Add(const QString& path, QSize size, Shapes shapes);

    // One drawing, cut into slices from left to right or from top to bottom.
    void AddRow(const std::vector<Slice>& slices, int height, Shapes shapes);
    void AddColumn(const std::vector<Slice>& slices, int width, Shapes shapes);

    // A row cut into "left.png", "center.png" and "right.png" of the folder.
    void AddSlices(const QString& folder, int endWidth, int centerWidth, int height, Shapes shapes);

    const QString& Name() const { return mName; }
    const std::vector<Drawing>& Drawings() const { return mDrawings; }

private:
    void AddCut(const std::vector<Slice>& slices, Qt::Orientation orientation, int breadth, Shapes shapes);

    QString mName;
    void (*mDescribe)(Family&);
    std::vector<Drawing> mDrawings;
};

} // namespace Art
