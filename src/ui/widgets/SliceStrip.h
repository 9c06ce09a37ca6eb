#pragma once

#include "ui/widgets/StretchablePixmap.h"

#include <QWidget>

// A band of any length that shows a three-slice picture, and is exactly as thick as it.
class SliceStrip : public QWidget {
    Q_OBJECT

public:
    SliceStrip(const SlicePaths& slices, Qt::Orientation orientation, QWidget* parent = nullptr);

    // Slices of the same thickness.
    void SetSlices(const SlicePaths& slices);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StretchablePixmap mPicture;
    Qt::Orientation mOrientation;
};
