#include "support/app/CautiousUser.h"

#include "support/app/WindowTest.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

CautiousUser::CautiousUser(QStringList names) : mNames(std::move(names))
{
    QObject::connect(&mTimer, &QTimer::timeout, [this] {
        if (auto* box = FindShownWindow<QMessageBox>()) {
            mQuestion = box->text();
            box->button(QMessageBox::No)->click();
        } else if (auto* files = FindShownWindow<QFileDialog>(); files && !mNames.isEmpty()) {
            files->findChild<QLineEdit*>("fileNameEdit")->setText(mNames.takeFirst());
            static_cast<QDialog*>(files)->accept();
        }
    });
    mTimer.start(1);
}
