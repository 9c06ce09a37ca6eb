#include "ui/dialogs/capture/CaptureErrorDialog.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

CaptureErrorDialog::CaptureErrorDialog(QWidget* parent, bool triggered, const QString& message, const QString& question)
    : NoticeDialog(parent), mButtonRow(new QHBoxLayout)
{
    setWindowTitle("Vorsk");
    setMinimumWidth(300);

    auto* acceptButton = new QPushButton(triggered ? "Keep" : "OK", this);
    connect(acceptButton, &QPushButton::clicked, this, &QDialog::accept);
    acceptButton->setFocus();

    mButtonRow->addStretch(1);
    mButtonRow->addWidget(acceptButton);
    if (triggered) {
        auto* discardButton = new QPushButton("Discard", this);
        connect(discardButton, &QPushButton::clicked, this, &QDialog::reject);
        mButtonRow->addWidget(discardButton);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addSpacing(7);
    layout->addWidget(new QLabel(message, this), 0, Qt::AlignLeft);
    layout->addSpacing(7);
    layout->addWidget(new QLabel(question, this), 0, Qt::AlignLeft);
    layout->addSpacing(7);
    layout->addLayout(mButtonRow);
}

void CaptureErrorDialog::AddOption(QWidget* option)
{
    mButtonRow->insertWidget(0, option);
}
