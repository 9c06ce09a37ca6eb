#pragma once

// The binary format of session files. docs/file-formats.md lists its items.

#include "core/files/SessionFileContent.h"

#include <iosfwd>

// Always the newest layout. Throws if the stream takes less than it is given.
void WriteSessionFile(std::ostream& stream, SessionFileContent content);

// Any layout. A file says whether a PC client wrote it, and only the same kind may read it.
// Throws a std::exception for what is not such a file.
SessionFileContent ReadSessionFile(std::istream& stream, bool isPcClient);
