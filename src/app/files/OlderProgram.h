#pragma once

#include "app/files/FileResult.h"

#include <string>
#include <vector>

class QUrl;

// A ".vorsksession" file is of the program's previous generation and cannot be read here. The result explains that,
// and offers that program if one of the folders holds it, or else its download.
FileResult OpenLegacySessionFile(const std::string& path, const std::vector<std::string>& programFolders,
                                 const QUrl& downloadPage);
