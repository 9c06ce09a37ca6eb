#pragma once

#include <QFileInfo>
#include <QString>

// The files that crashes and fatal errors of earlier runs have left in the errors folders.

// Those that have been neither sent nor declined.
QFileInfoList FindUnsentReports();

// The file stays, but is not found again: one of our own gets a "_" before its name, and Settings remembers any other.
void SetReportHandled(const QFileInfo& report);

bool IsTooLargeToSend(const QFileInfo& report);

// The texts of the reports and the paths of the dumps, for the user to read before sending them.
QString GetDetailText(const QFileInfoList& reports);
