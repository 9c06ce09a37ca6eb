#include "ui/dialogs/NotificationDialog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

NotificationDialog::NotificationDialog(QWidget* parent, const QString& text, const QString& checkBoxText,
                                       std::shared_ptr<bool> dontShowAgain)
    : NoticeDialog(parent)
{
    setWindowTitle("Notification");
    setMinimumWidth(300);

    auto* checkBox = new QCheckBox(checkBoxText, this);
    checkBox->setChecked(*dontShowAgain);
    connect(checkBox, &QCheckBox::toggled, this, [dontShowAgain](bool checked) { *dontShowAgain = checked; });

    auto* okButton = new QPushButton("Ok", this);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    okButton->setFocus();

    auto* row = new QHBoxLayout;
    row->addWidget(checkBox);
    row->addStretch(1);
    row->addWidget(okButton);

    auto* layout = new QVBoxLayout(this);
    layout->addSpacing(7);
    layout->addWidget(new QLabel(text, this), 0, Qt::AlignLeft);
    layout->addSpacing(7);
    layout->addLayout(row);
}
