#pragma once

#include "ui/widgets/Picture.h"

#include <QWidget>

// The strip between a channel's label and its graph, in one of eight colours that follow the channel's index.
class ColorBar : public QWidget {
    Q_OBJECT

public:
    explicit ColorBar(int colorIndex, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Picture mTopPicture;
    Picture mMiddlePicture;
    Picture mBottomPicture;
};
