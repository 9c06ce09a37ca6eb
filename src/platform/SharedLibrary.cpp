#include "platform/SharedLibrary.h"

#include <dlfcn.h>

SharedLibrary::SharedLibrary(const std::string& absolutePath)
    : mHandle(dlopen(absolutePath.c_str(), RTLD_NOW | RTLD_LOCAL))
{
    if (const char* error = mHandle ? nullptr : dlerror())
        mError = error;
}

void SharedLibrary::Unload()
{
    if (mHandle)
        dlclose(mHandle);
    mHandle = nullptr;
}

void* SharedLibrary::FindSymbol(const char* name) const
{
    return mHandle ? dlsym(mHandle, name) : nullptr;
}

std::string SharedLibrary::FileHolding(const void* address)
{
    Dl_info info{};
    return dladdr(address, &info) != 0 && info.dli_fname ? info.dli_fname : "";
}
