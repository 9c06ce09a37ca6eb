#include "ui/dialogs/capture/SampleRateErrorDialog.h"

#include "foundation/settings/Settings.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

SampleRateErrorDialog::SampleRateErrorDialog(QWidget* parent, bool triggered) : NoticeDialog(parent)
{
    setWindowTitle("Vorsk");
    setMinimumWidth(300);

    auto* lowerRate = new QCheckBox("Lower the sample rate", this);
    lowerRate->setChecked(Settings::GetInstance().GetLowerSampleRateOnError());
    connect(lowerRate, &QCheckBox::toggled, this, [](bool checked) {
        Settings::GetInstance().SetLowerSampleRateOnError(checked);
        Settings::GetInstance().Save();
    });

    auto* acceptButton = new QPushButton(triggered ? "Keep" : "OK", this);
    connect(acceptButton, &QPushButton::clicked, this, &QDialog::accept);
    acceptButton->setFocus();

    auto* row = new QHBoxLayout;
    row->addWidget(lowerRate);
    row->addStretch(1);
    row->addWidget(acceptButton);
    if (triggered) {
        auto* discardButton = new QPushButton("Discard", this);
        connect(discardButton, &QPushButton::clicked, this, &QDialog::reject);
        row->addWidget(discardButton);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addSpacing(7);
    layout->addWidget(new QLabel("We're sorry but Vorsk was not able to keep up at this data rate.", this), 0,
                      Qt::AlignLeft);
    layout->addSpacing(7);
    layout->addWidget(new QLabel(triggered ? "Would you like to keep the data collected so far?" : "", this), 0,
                      Qt::AlignLeft);
    layout->addSpacing(7);
    layout->addLayout(row);
}
