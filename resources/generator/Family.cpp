#include "generator/Family.h"

#include <QPainter>

#include <algorithm>

namespace Art {
namespace {

std::vector<const Family*>& Enrolled()
{
    static std::vector<const Family*> families;
    return families;
}

} // namespace

QImage Drawing::Render(int scale) const
{
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    for (const Shape& shape : shapes)
        shape(painter, size);
    return image;
}

Family::Family(QString name, void (*describe)(Family&)) : mName(std::move(name)), mDescribe(describe)
{
    Enrolled().push_back(this);
}

std::vector<Family> Family::DescribeAll()
{
    std::vector<Family> families;
    for (const Family* enrolled : Enrolled()) {
        Family& family = families.emplace_back(*enrolled);
        family.mDescribe(family);
    }
    std::ranges::sort(families, {}, &Family::mName);
    return families;
}

void Family::Add(const QString& path, QSize size, Shapes shapes)
{
    AddRow({{path, size.width()}}, size.height(), std::move(shapes));
}

void Family::AddRow(const std::vector<Slice>& slices, int height, Shapes shapes)
{
    AddCut(slices, Qt::Horizontal, height, std::move(shapes));
}

void Family::AddColumn(const std::vector<Slice>& slices, int width, Shapes shapes)
{
    AddCut(slices, Qt::Vertical, width, std::move(shapes));
}

void Family::AddSlices(const QString& folder, int endWidth, int centerWidth, int height, Shapes shapes)
{
    AddRow({{folder + "/left.png", endWidth}, {folder + "/center.png", centerWidth}, {folder + "/right.png", endWidth}},
           height, std::move(shapes));
}

void Family::AddCut(const std::vector<Slice>& slices, Qt::Orientation orientation, int breadth, Shapes shapes)
{
    const bool row = orientation == Qt::Horizontal;
    Drawing drawing{{}, std::move(shapes), {}};
    int start = 0;
    for (const auto& [path, length] : slices) {
        if (!path.isEmpty())
            drawing.files.push_back({path, row ? QRect(start, 0, length, breadth) : QRect(0, start, breadth, length)});
        start += length;
    }
    drawing.size = row ? QSize(start, breadth) : QSize(breadth, start);
    mDrawings.push_back(std::move(drawing));
}

} // namespace Art
