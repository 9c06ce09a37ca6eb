#pragma once

#include "foundation/DeviceId.h"
#include "ui/widgets/StretchablePixmap.h"

#include <QWidget>

#include <vector>

class ProductButton;
class QVariantAnimation;
class VorskBitmapButton;

// The carousel of the connected devices. Four are in sight, and the arrows scroll by one. The selected device carries
// the button for its LED, if it has one. Devices are never taken out: a changed list gets a new selector.
class ProductSelector : public QWidget {
    Q_OBJECT

public:
    explicit ProductSelector(QWidget* parent = nullptr);

    void AddDevice(const DeviceId& deviceId, QString name, bool isDemonstration);

    // Selects a device that was added and scrolls it into sight. Emits nothing.
    void SetSelectedDevice(const DeviceId& deviceId);
    const DeviceId& GetSelectedDevice() const { return mSelectedDevice; }

signals:
    // A device was clicked.
    void selectedDeviceChanged();

    // The choices made in the selected device's LedPopover.
    void ColorChanged(int red, int green, int blue);
    void SetCustomColor();
    void Vorsk16LedChanged(int behavior);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    VorskBitmapButton* CreateButton(const QString& name, void (ProductSelector::*clicked)());
    void AddDivider();
    void PositionProducts();
    int GetPlaceWidth() const;
    int GetPlaceLeft(int index) const;
    void ScrollBy(int places);
    void LeftClicked() { ScrollBy(-1); }
    void RightClicked() { ScrollBy(1); }
    void DeviceClicked(int index);
    void SettingsButtonClicked();

    StretchablePixmap mBackground;
    std::vector<ProductButton*> mButtons;
    // One before each button, and one after the last.
    std::vector<QWidget*> mDividers;
    VorskBitmapButton* mSettingsButton;
    QVariantAnimation* mSlide;

    DeviceId mSelectedDevice;
    int mFirstVisible = 0;
    // How far the devices still are from their places.
    int mAnimationOffset = 0;
};
