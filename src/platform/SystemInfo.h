#pragma once

#include <string>
#include <vector>

namespace Platform {

// The absolute path of the running program file; empty when the system cannot tell.
std::string GetExecutableFile();

// Where programs keep the user's data. It need not exist yet.
std::string GetApplicationDataFolder();

// Where programs are installed that bring a folder of their own, in the order in which to look.
std::vector<std::string> GetProgramFolders();

// The distribution and the kernel, such as "Debian GNU/Linux 12 (bookworm), Linux 6.1.0 x86_64".
std::string GetSystemDescription();

// Whether windows can have the translucent glass appearance.
bool SupportsGlass();

} // namespace Platform
