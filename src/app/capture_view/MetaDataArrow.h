#pragma once

#include "ui/widgets/Picture.h"

#include <QWidget>

// An arrow across its own width. Where there is no room for two heads it has one small one.
class MetaDataArrow : public QWidget {
    Q_OBJECT

public:
    MetaDataArrow(QWidget* parent, const QString& leftPath, const QString& rightPath, const QString& smallRightPath);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Picture mLeft;
    Picture mRight;
    Picture mSmallRight;
};
