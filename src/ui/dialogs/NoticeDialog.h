#pragma once

#include <QDialog>

// The base of the plain notices: an ordinary framed dialog on a pale blue ground.
class NoticeDialog : public QDialog {
    Q_OBJECT

public:
    using QDialog::QDialog;

protected:
    void paintEvent(QPaintEvent* event) override;
};
