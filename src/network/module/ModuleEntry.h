#pragma once

class NetworkLibrary;

// How the program finds the network module and what the module offers: one function that makes the library, which
// lives until the program ends.
inline constexpr const char* kNetworkModuleName = "libvorsk_network.so";
inline constexpr const char* kNetworkModuleEntry = "CreateNetworkLibrary";
using CreateNetworkLibraryFunction = NetworkLibrary* (*)();
