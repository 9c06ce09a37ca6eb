#include "generator/ContactSheet.h"

#include "generator/Family.h"

#include <QPainter>

namespace Art {
namespace {

constexpr int kSheetWidth = 1500;
constexpr int kGap = 8;
constexpr int kCaptionHeight = 16;
constexpr QSize kLargestSample(360, 256);

QImage DrawCell(const Drawing& drawing)
{
    const QSize sample =
        (drawing.size * 2).scaled((drawing.size * 2).boundedTo(kLargestSample), Qt::KeepAspectRatio).expandedTo({1, 1});
    const QSize ground(2 * sample.width() + 3 * kGap, sample.height() + 2 * kGap);
    const QString caption =
        QString("%1  %2x%3").arg(drawing.files.at(0).path).arg(drawing.size.width()).arg(drawing.size.height());
    QFont font("Roboto");
    font.setPixelSize(11);

    QImage cell(std::max(2 * ground.width(), QFontMetrics(font).horizontalAdvance(caption)),
                kCaptionHeight + ground.height(), QImage::Format_ARGB32_Premultiplied);
    cell.fill(Qt::transparent);
    QPainter painter(&cell);
    painter.setFont(font);
    painter.drawText(0, kCaptionHeight - 4, caption);
    painter.translate(0, kCaptionHeight);
    for (const QColor& color : {Panel, Paper}) {
        painter.fillRect(QRect({}, ground), color);
        painter.drawImage(QRect({kGap, kGap}, sample), drawing.Render(1));
        painter.drawImage(QRect({2 * kGap + sample.width(), kGap}, sample), drawing.Render(2));
        painter.translate(ground.width(), 0);
    }
    return cell;
}

} // namespace

QImage DrawContactSheet(const Family& family)
{
    std::vector<std::pair<QPoint, QImage>> cells;
    QPoint next(kGap, kGap);
    int bottom = 0;
    for (const Drawing& drawing : family.Drawings()) {
        const QImage cell = DrawCell(drawing);
        if (next.x() > kGap && next.x() + cell.width() > kSheetWidth)
            next = {kGap, bottom + kGap};
        cells.emplace_back(next, cell);
        bottom = std::max(bottom, next.y() + cell.height());
        next.rx() += cell.width() + 2 * kGap;
    }

    QImage sheet(kSheetWidth, bottom + kGap, QImage::Format_RGB32);
    sheet.fill(Border);
    QPainter painter(&sheet);
    for (const auto& [position, cell] : cells)
        painter.drawImage(position, cell);
    return sheet;
}

} // namespace Art
