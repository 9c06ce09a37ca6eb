#pragma once

#include <QMessageBox>
#include <QString>

// A notice is a modal message box that no code waits for. The failures of all that a script can ask for are shown this
// way, so that a box which nobody is there to close holds up neither the script's reply nor its later commands.

// Shows the box and returns at once. It deletes itself when it is closed. An open notice with the same text makes way
// for it, so a failure that repeats all night leaves one box.
void OpenAsNotice(QMessageBox* box);

// The same for plain text with an OK button.
void ShowPlainNotice(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text);

// Whether any modal window but a notice is open.
bool IsInModalDialog();
