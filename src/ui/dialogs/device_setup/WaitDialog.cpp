#include "ui/dialogs/device_setup/WaitDialog.h"

#include "acquisition/capture/DataFacade.h"
#include "acquisition/devices/Vorsk16Device.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

#include <utility>

namespace {
constexpr int kTimeToPaintMilliseconds = 100;
} // namespace

WaitDialog::WaitDialog(QWidget* parent, std::shared_ptr<DataFacade> dataFacade, const DeviceId& deviceId,
                       bool highRange)
    : QDialog(parent), mVoltageFlag(highRange), mDataFacade(std::move(dataFacade)), mVoltageDeviceId(deviceId)
{
    setMinimumWidth(180);
    setWindowTitle("Waiting...");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addWidget(new QLabel("Please Wait..."), 0, Qt::AlignHCenter);
    QTimer::singleShot(kTimeToPaintMilliseconds, Qt::PreciseTimer, this, &WaitDialog::StartSlot);
}

void WaitDialog::StartSlot()
{
    if (const std::shared_ptr<Vorsk16Device> device = mDataFacade->GetVorsk16DeviceForVoltageChange(mVoltageDeviceId))
        device->SetLv33(mVoltageFlag);
    accept();
}
