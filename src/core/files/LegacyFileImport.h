#pragma once

#include "core/files/SessionFileContent.h"

#include <iosfwd>

namespace LegacyFileImport {

// Reads a session file of the XML format that earlier versions wrote. Throws a std::exception for what is not such a
// file; damage to the analyzers alone costs only them.
SessionFileContent LoadLegacyFile(std::istream& stream);

} // namespace LegacyFileImport
