#pragma once

#include <QWidget>

// The base of the widgets that draw a channel's samples.
class ChannelGraph : public QWidget {
    Q_OBJECT

public:
    explicit ChannelGraph(QWidget* parent) : QWidget(parent) {}
};
