#include "ui/waveform/RowBackground.h"

#include "ui/widgets/Picture.h"

void DrawRowBackground(QPainter& painter, QSize size, const QString& folder, const QString& middleName)
{
    const Picture top(folder + "/top.png");
    const Picture middle(folder + u'/' + middleName + ".png");
    const Picture bottom(folder + "/bottom.png");
    const int bottomY = size.height() - bottom.Height();
    top.DrawScaled(painter, {0, 0, size.width(), top.Height()});
    middle.DrawScaled(painter, {0, top.Height(), size.width(), bottomY - top.Height()});
    bottom.DrawScaled(painter, {0, bottomY, size.width(), bottom.Height()});
}
