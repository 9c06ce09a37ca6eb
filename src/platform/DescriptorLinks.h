#pragma once

#include <string>
#include <sys/types.h>

namespace Platform {

// A name in a folder of /proc that stands for an open file of a process: N in /proc/PID/fd or /proc/PID/task/TID/fd,
// which /proc/self/fd/N, /dev/fd/N and /dev/stdout lead to.
struct DescriptorLink {
    enum class Process { None, This, Another };
    Process mProcess = Process::None;
    int mDescriptor = -1;
};

// What `name` in `folder`, a folder of /proc, stands for. A name that is no open file's is Process::None.
DescriptorLink ReadDescriptorLink(int folder, const std::string& name);

// True for an open descriptor that the program made itself, such as its signal pipe, its database, its sockets and
// event descriptors, which nothing from outside may write to; false for its standard streams, for one that it was
// started with, and for one that is not open. Every file that the program opens itself is closed when it starts
// another program, so none that it was given can be.
bool IsOwnDescriptor(int descriptor);

// Why a descriptor of the program's own is not written, fit to show to the user.
std::string OwnDescriptorRefusal(int descriptor);

} // namespace Platform
