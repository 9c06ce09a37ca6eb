#pragma once

#include <memory>

class ServerSession;
struct SessionFileContent;

// The one gate between a file and the rest of the program: it checks all that the content holds, mends what is merely
// stale, and makes a finished session of it, as yet without an id and without analyzers.
// Throws SessionFileError or InvalidStoreError.
std::shared_ptr<ServerSession> RestoreSession(SessionFileContent& content);
