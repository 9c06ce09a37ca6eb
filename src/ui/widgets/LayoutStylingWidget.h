#pragma once

#include "ui/widgets/Picture.h"

#include <QWidget>

// The background of a layout: one picture scaled over the whole widget.
class LayoutStylingWidget : public QWidget {
    Q_OBJECT

public:
    explicit LayoutStylingWidget(const QString& path, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Picture mPicture;
};
