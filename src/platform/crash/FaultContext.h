#pragma once

#include <ucontext.h>

#include <array>
#include <csignal>
#include <string_view>

namespace Platform {

struct FatalSignal {
    int mNumber;
    std::string_view mName;
};

inline constexpr std::array<FatalSignal, 7> kFatalSignals{{
    {SIGSEGV, "SIGSEGV"},
    {SIGBUS, "SIGBUS"},
    {SIGILL, "SIGILL"},
    {SIGFPE, "SIGFPE"},
    {SIGABRT, "SIGABRT"},
    {SIGTRAP, "SIGTRAP"},
    {SIGSYS, "SIGSYS"},
}};

struct FaultContext {
    const siginfo_t& mSignal;
    const ucontext_t& mRegisters;
};

} // namespace Platform
