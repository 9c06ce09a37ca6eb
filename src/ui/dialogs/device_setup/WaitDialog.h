#pragma once

#include "foundation/DeviceId.h"

#include <QDialog>

#include <memory>

class DataFacade;

// Covers a 16-channel device's change of input range, which blocks the GUI thread while the FPGA is reloaded. Run it
// with exec(): it makes the change once it has been painted, and then closes.
class WaitDialog : public QDialog {
    Q_OBJECT

public:
    WaitDialog(QWidget* parent, std::shared_ptr<DataFacade> dataFacade, const DeviceId& deviceId, bool highRange);

    // The range is already stored as chosen, so the change cannot be called off.
    void reject() override {}

private:
    void StartSlot();

    bool mVoltageFlag;
    std::shared_ptr<DataFacade> mDataFacade;
    DeviceId mVoltageDeviceId;
};
