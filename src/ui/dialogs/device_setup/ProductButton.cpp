#include "ui/dialogs/device_setup/ProductButton.h"

#include "foundation/VorskDebug.h"
#include "ui/widgets/UIUtilities.h"

#include <QPainter>

namespace {
constexpr auto kSelected = "start-popover/product-selector/select.png";
constexpr auto kUnselected = "start-popover/product-selector/unselected.png";
constexpr QColor kNameColor{56, 56, 56};
constexpr int kNameBaselineFromBottom = 9;
constexpr int kInset = 7;
} // namespace

ProductButton::ProductButton(QWidget* parent, const DeviceId& deviceId, const QString& name, bool isDemonstration)
    : VorskBitmapButton(parent, kSelected, kUnselected, kSelected, kSelected), mDeviceId(deviceId), mName(name),
      mIsDemonstration(isDemonstration)
{
    setAccessibleName(name);
    SetOverlayImage("start-popover/product-selector/devices/" + GetModelPictureName(deviceId.mDeviceType), true);
}

QString ProductButton::GetModelPictureName(DeviceType type)
{
    VORSK_CHECK(IsCaptureDevice(type), "unknown device type");
    return type == DeviceType::Vorsk ? "vorsk.png" : "vorsk16.png";
}

void ProductButton::paintEvent(QPaintEvent* event)
{
    VorskBitmapButton::paintEvent(event);

    QPainter painter(this);
    if (mIsDemonstration)
        Picture("start-popover/product-selector/demo-stamp.png").Draw(painter, kInset, kInset);

    painter.setFont(MakeFont("Roboto Medium", 11));
    painter.setPen(kNameColor);
    const QFontMetrics metrics = painter.fontMetrics();
    const QString name = metrics.elidedText(mName, Qt::ElideRight, width() - 2 * kInset);
    painter.drawText((width() - metrics.horizontalAdvance(name)) / 2, height() - kNameBaselineFromBottom, name);
}
