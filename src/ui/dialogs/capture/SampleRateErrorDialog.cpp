#include "ui/dialogs/capture/SampleRateErrorDialog.h"

#include "foundation/settings/Settings.h"

#include <QCheckBox>

SampleRateErrorDialog::SampleRateErrorDialog(QWidget* parent, bool triggered)
    : CaptureErrorDialog(parent, triggered, "We're sorry but Vorsk was not able to keep up at this data rate.",
                         triggered ? "Would you like to keep the data collected so far?" : "")
{
    auto* lowerRate = new QCheckBox("Lower the sample rate", this);
    lowerRate->setChecked(Settings::GetInstance().GetLowerSampleRateOnError());
    connect(lowerRate, &QCheckBox::toggled, this, [](bool checked) {
        Settings::GetInstance().SetLowerSampleRateOnError(checked);
        Settings::GetInstance().Save();
    });
    AddOption(lowerRate);
}
