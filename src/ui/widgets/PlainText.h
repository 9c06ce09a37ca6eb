#pragma once

#include <QMessageBox>
#include <QString>

class QLabel;

// Names, paths, plug-in texts and all else from outside are shown letter for letter, never read as markup.
// The kit's own labels, buttons and menus already do so; these functions do it for Qt's widgets.

void SetPlainText(QLabel& label, const QString& text);

// For QWidget::setToolTip, QToolTip and other places where Qt guesses at the format. Empty stays empty.
QString PlainToolTip(const QString& text);

// For the captions of push buttons, check boxes, group boxes and QMenu entries, where "&" marks a shortcut.
QString PlainCaption(const QString& text);

// Runs a modal message box and returns the button that ended it.
QMessageBox::StandardButton ShowPlainMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                             const QString& text,
                                             QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                             QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
