#include "SystemThreadRefusal.h"

#include <dlfcn.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace {

std::atomic<int> sRefusals = 0;

bool IsRefused()
{
    if (sRefusals.load() > 0)
        return true;
    const char* const controlFile = std::getenv(kRefuseThreadsWhileVariable);
    return controlFile && access(controlFile, F_OK) == 0;
}

} // namespace

SystemThreadRefusal::SystemThreadRefusal()
{
    ++sRefusals;
}

SystemThreadRefusal::~SystemThreadRefusal()
{
    --sRefusals;
}

// Takes the place of the system's own for everything in the process, and hands on what it does not refuse.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*function)(void*),
                              void* argument)
{
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto sSystemCreate = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    if (IsRefused())
        return EAGAIN;
    return sSystemCreate(thread, attributes, function, argument);
}
