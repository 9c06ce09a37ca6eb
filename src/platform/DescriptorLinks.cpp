#include "platform/DescriptorLinks.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <charconv>
#include <string_view>
#include <system_error>
#include <utility>

namespace {

bool IsNumber(std::string_view text, int& value)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && stop == end && value >= 0;
}

// The path of the folder as the system names it, such as "/proc/1234/task/1240/fd" for /proc/thread-self/fd.
std::string PathOfFolder(int folder)
{
    std::string path(PATH_MAX, '\0');
    const ssize_t size = readlink(("/proc/thread-self/fd/" + std::to_string(folder)).c_str(), path.data(), path.size());
    if (size <= 0 || static_cast<std::size_t>(size) >= path.size())
        return {};
    path.resize(static_cast<std::size_t>(size));
    return path;
}

std::string_view TakeLastPart(std::string_view& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string_view::npos)
        return std::exchange(path, std::string_view());
    const std::string_view last = path.substr(slash + 1);
    path = path.substr(0, slash);
    return last;
}

// The process whose table of open files the folder is, read from the end of its path: PID/fd or PID/task/TID/fd. -1
// for any other folder.
int ProcessOfDescriptorFolder(std::string_view path)
{
    int number = -1;
    if (TakeLastPart(path) != "fd" || !IsNumber(TakeLastPart(path), number))
        return -1;
    int process = -1;
    if (TakeLastPart(path) == "task" && IsNumber(TakeLastPart(path), process))
        return process;
    return number;
}

} // namespace

namespace Platform {

DescriptorLink ReadDescriptorLink(int folder, const std::string& name)
{
    DescriptorLink link;
    const int process = ProcessOfDescriptorFolder(PathOfFolder(folder));
    if (process < 0 || !IsNumber(name, link.mDescriptor))
        return {};
    link.mProcess = process == getpid() ? DescriptorLink::Process::This : DescriptorLink::Process::Another;
    return link;
}

bool IsOwnDescriptor(int descriptor)
{
    const int flags = descriptor > STDERR_FILENO ? fcntl(descriptor, F_GETFD) : -1;
    return flags >= 0 && (flags & FD_CLOEXEC) != 0;
}

std::string OwnDescriptorRefusal(int descriptor)
{
    return "Descriptor " + std::to_string(descriptor) +
           " is one of the program's own open files: only its standard streams and those that it was started with "
           "take a file";
}

} // namespace Platform
