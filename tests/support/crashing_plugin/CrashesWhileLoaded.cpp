// A library that crashes while it is loaded, as a plug-in with a broken static object would. It writes to a page that
// may not be written, since a sanitizer would catch a null pointer before it faults.

#include <sys/mman.h>

namespace {

[[gnu::constructor]] void CrashWhileLoaded()
{
    *static_cast<volatile char*>(mmap(nullptr, 1, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)) = 1;
}

} // namespace
