#pragma once

// A test program that uses these has an allocator of its own: the system's, except that it can be told to refuse one
// large allocation of one thread, as a system does that has no more to give.

#include <cstddef>
#include <cstdint>
#include <string>

struct Refusal {
    const char* mThread = nullptr;
    // The sizes that are refused. Others go on: the log and the error handling need a little, and every thread takes
    // a stack of its own for crash reports as it names itself.
    std::size_t mLeastBytes = 0;
    std::size_t mMostBytes = SIZE_MAX;
};

// The first allocation that the refusal fits, from now on, throws std::bad_alloc. The refusal must live for as long as
// other threads allocate: one of them may have read the refusal just before it was met, and look at it after.
void RefuseAllocation(Refusal& refusal);
// True until the refusal has been met.
bool IsRefusalPending();
void WithdrawRefusal();

// The name of the calling thread, as a refusal names it.
std::string CurrentThreadName();
