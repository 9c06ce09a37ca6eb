#pragma once

#include <QWidget>

#include <memory>

class ChannelSelect;
class DeviceSettings;
class SegmentedControl;

// The inputs of a device: the grid of its channels over its voltage ranges. Channels are chosen by a click, by a drag
// or, with Shift, as the range from the previous click.
class ChannelPanel : public QWidget {
    Q_OBJECT

public:
    explicit ChannelPanel(QWidget* parent = nullptr);

    // The panel hides itself for a device that offers no choice.
    void ShowDevice(std::shared_ptr<DeviceSettings> device);

signals:
    // The device's channels now follow the grid. At least one is on.
    void ChannelsChanged();
    // The user chose another range. It is not applied to the device yet.
    void VoltageOptionChanged(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ShowChannels();
    void ShowVoltages();
    void ApplyChannels();
    void SelectChannelsInRect(QPoint start, QPoint end, bool commit, bool extend);

    ChannelSelect* mGrid;
    SegmentedControl* mVoltages;
    std::shared_ptr<DeviceSettings> mDevice;

    bool mDragging = false;
    // The distances from the press of all moves since, added up until they make it a drag.
    int mStrayDistance = 0;
    // Both on the desktop.
    QPoint mPressPosition;
    QPoint mLastClickPosition;
};
