#pragma once

#include <QWidget>

// The strip at the left edge of a channel label, with the channel's number and a grip.
class ChannelLabelSideBar : public QWidget {
    Q_OBJECT

public:
    explicit ChannelLabelSideBar(int channelIndex, QWidget* parent = nullptr);

    // The strip lights up with the whole label.
    void SetHoverState();
    void UnsetHoverState();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool mHovered = false;
};
