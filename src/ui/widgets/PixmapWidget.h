#pragma once

#include "ui/widgets/Picture.h"

#include <QWidget>

// Shows one picture, and is always exactly as big as it.
class PixmapWidget : public QWidget {
    Q_OBJECT

public:
    explicit PixmapWidget(const QString& path, QWidget* parent = nullptr);

    void SetPicture(const Picture& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Picture mPicture;
};
