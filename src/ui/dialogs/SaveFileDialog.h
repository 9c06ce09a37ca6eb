#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <string>

class QWidget;

// Makes the final path from the one that the user gave and the filter that was selected.
using PathCompleter = std::function<QString(const QString& path, const QString& selectedFilter)>;

// Appends the extension, such as ".csv", unless the path ends with it in exactly that letter case or names an existing
// stream, such as a pipe or /dev/stdout, which is written under its own name.
PathCompleter WithExtension(const QString& extension);

// Runs a save dialog that proposes `proposedName` in the default folder. The question about replacing a file is asked
// about the final path, whose folder then becomes the default. Nothing when the user gives up.
std::optional<std::string> AskForSavePath(QWidget* parent, const QString& caption, const QString& proposedName,
                                          const QString& filter, const PathCompleter& complete = {});

// The file dialogs will start in the folder of that file, also after a restart.
void RememberFolderOf(const QString& path);
