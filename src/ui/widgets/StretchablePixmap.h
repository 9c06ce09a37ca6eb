#pragma once

#include "ui/widgets/Picture.h"

// The three slices of a stretchable picture. Of a vertical one, left is the top and right is the bottom.
struct SlicePaths {
    // "left.png", "center.png" and "right.png" of one folder.
    static SlicePaths In(const QString& folder);

    QString left;
    QString center;
    QString right;
};

// A picture of any length: the two ends are kept as they are, and the centre is repeated, never scaled, between them.
class StretchablePixmap {
public:
    explicit StretchablePixmap(const SlicePaths& paths, Qt::Orientation orientation = Qt::Horizontal);

    // The picture at that length. It is rebuilt only when an argument changes. Below the length of the two ends, each
    // end loses its inner part.
    const QPixmap& GetPixmap(int length, qreal devicePixelRatio = 1);

    void Draw(QPainter& painter, QPoint topLeft, int length);

    // The three slices' widths, and their heights, added up.
    int GetMinimumWidth() const;
    int GetMinimumHeight() const;
    int GetCenterHeight() const { return mCenter.Height(); }

private:
    QPixmap Build(int length, int scale) const;

    Picture mLeft;
    Picture mCenter;
    Picture mRight;
    Qt::Orientation mOrientation;
    QPixmap mBuilt;
    int mBuiltLength = 0;
};
