#include "support/core/RefusedAllocation.h"

#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// One allocation is refused, the first one that fits.
std::atomic<Refusal*> gRefusal = nullptr;

bool IsRefused(std::size_t bytes)
{
    // Acquired, so that the refusal set by the test is seen whole.
    Refusal* refusal = gRefusal.load(std::memory_order_acquire);
    if (!refusal || bytes < refusal->mLeastBytes || bytes > refusal->mMostBytes)
        return false;
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return std::strcmp(name, refusal->mThread) == 0 && gRefusal.compare_exchange_strong(refusal, nullptr);
}

void* Allocate(std::size_t bytes)
{
    if (IsRefused(bytes))
        throw std::bad_alloc();
    if (void* memory = std::malloc(bytes == 0 ? 1 : bytes))
        return memory;
    throw std::bad_alloc();
}

} // namespace

void RefuseAllocation(Refusal& refusal)
{
    gRefusal.store(&refusal, std::memory_order_release);
}

bool IsRefusalPending()
{
    return gRefusal.load() != nullptr;
}

void WithdrawRefusal()
{
    gRefusal = nullptr;
}

std::string CurrentThreadName()
{
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

[[gnu::visibility("default")]] void* operator new(std::size_t bytes)
{
    return Allocate(bytes);
}

[[gnu::visibility("default")]] void* operator new[](std::size_t bytes)
{
    return Allocate(bytes);
}

// The forms that give null rather than throw, so that no allocation of this program comes from another allocator
// than the one that frees it (a sanitizer tells them apart).
[[gnu::visibility("default")]] void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(bytes);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

[[gnu::visibility("default")]] void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(bytes);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Never inlined: the compiler would otherwise see a block from operator new handed to free, and warn of a mismatch.
[[gnu::visibility("default"), gnu::noinline]] void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

[[gnu::visibility("default"), gnu::noinline]] void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

[[gnu::visibility("default"), gnu::noinline]] void operator delete(void* memory) noexcept
{
    std::free(memory);
}

[[gnu::visibility("default"), gnu::noinline]] void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

[[gnu::visibility("default"), gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

[[gnu::visibility("default"), gnu::noinline]] void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}
