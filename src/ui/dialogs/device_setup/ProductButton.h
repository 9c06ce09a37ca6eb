#pragma once

#include "foundation/DeviceId.h"
#include "ui/widgets/VorskBitmapButton.h"

// One device in the carousel: the picture of its model over its name.
class ProductButton : public VorskBitmapButton {
    Q_OBJECT

public:
    ProductButton(QWidget* parent, const DeviceId& deviceId, const QString& name, bool isDemonstration);

    const DeviceId& GetDeviceId() const { return mDeviceId; }
    const QString& GetName() const { return mName; }

    // The file name that a model's pictures have in their folders. The type must be one that can capture.
    static QString GetModelPictureName(DeviceType type);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DeviceId mDeviceId;
    QString mName;
    bool mIsDemonstration;
};
