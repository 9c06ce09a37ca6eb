#include "platform/crash/CrashDump.h"

#include "platform/ThreadControl.h"
#include "platform/WriteAll.h"
#include "platform/crash/FaultContext.h"
#include "platform/crash/FixedText.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>
#include <unwind.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>

namespace Platform {
namespace {

constexpr unsigned kMaxFrames = 128;

using Line = FixedText<PATH_MAX + 128>;

void WriteSignal(int file, const siginfo_t& signal)
{
    const auto known = std::ranges::find(kFatalSignals, signal.si_signo, &FatalSignal::mNumber);
    Line line;
    line << "Signal: " << (known != kFatalSignals.end() ? known->mName : "unknown");
    // A code of 0 or less means that the signal was sent, and then there is no address.
    if (signal.si_code > 0) {
        (line << ", code ").AppendNumber(static_cast<std::uint64_t>(signal.si_code));
        (line << ", address 0x").AppendNumber(reinterpret_cast<std::uintptr_t>(signal.si_addr), 16, 16);
    }
    WriteAll(file, (line << "\n").View());
}

void WriteRegister(int file, std::string_view name, std::uint64_t value)
{
    FixedText<64> line;
    WriteAll(file, ((line << name << " 0x").AppendNumber(value, 16, 16) << "\n").View());
}

void WriteRegisters(int file, const mcontext_t& registers)
{
    WriteAll(file, "\nRegisters:\n");
#if defined(__x86_64__)
    constexpr std::string_view kNames[] = {"r8",  "r9",  "r10", "r11", "r12", "r13", "r14", "r15", "rdi",
                                           "rsi", "rbp", "rbx", "rdx", "rax", "rcx", "rsp", "rip", "eflags"};
    for (std::size_t i = 0; i < std::size(kNames); ++i)
        WriteRegister(file, kNames[i], static_cast<std::uint64_t>(registers.gregs[i]));
#elif defined(__aarch64__)
    for (std::size_t i = 0; i < std::size(registers.regs); ++i)
        WriteRegister(file, (FixedText<8>() << "x").AppendNumber(i).View(), registers.regs[i]);
    WriteRegister(file, "sp", registers.sp);
    WriteRegister(file, "pc", registers.pc);
    WriteRegister(file, "pstate", registers.pstate);
#else
#error "The crash dump does not know this processor's registers."
#endif
}

void WriteModuleMap(int file)
{
    WriteAll(file, "\nModules:\n");
    const int map = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (map < 0)
        return;
    char buffer[4096];
    for (ssize_t size = 0; (size = read(map, buffer, sizeof buffer)) > 0;)
        WriteAll(file, {buffer, static_cast<std::size_t>(size)});
    close(map);
}

struct StackWalk {
    int mFile;
    unsigned mFrameCount = 0;
    char mProgram[PATH_MAX] = {};
};

_Unwind_Reason_Code WriteFrame(_Unwind_Context* frame, void* state)
{
    StackWalk& walk = *static_cast<StackWalk*>(state);
    int interrupted = 0;
    std::uintptr_t address = _Unwind_GetIPInfo(frame, &interrupted);
    if (!interrupted && address == 0)
        return _URC_END_OF_STACK;
    // A return address lies after its call, and may belong to the next source line.
    if (!interrupted)
        --address;

    Line line;
    (line << "#").AppendNumber(walk.mFrameCount) << " ";
    // Unlike dladdr, this lookup takes no lock.
    dl_find_object found{};
    if (_dl_find_object(reinterpret_cast<void*>(address), &found) == 0) {
        const link_map& module = *found.dlfo_link_map;
        line << (*module.l_name ? module.l_name : walk.mProgram);
        address -= module.l_addr;
    } else {
        line << "?";
    }
    (line << " 0x").AppendNumber(address, 1, 16) << (interrupted ? " (fault)\n" : "\n");
    WriteAll(walk.mFile, line.View());
    return ++walk.mFrameCount < kMaxFrames ? _URC_NO_REASON : _URC_END_OF_STACK;
}

void WriteStack(int file)
{
    WriteAll(file, "\nStack:\n");
    StackWalk walk{file};
    if (readlink("/proc/self/exe", walk.mProgram, sizeof walk.mProgram - 1) < 0)
        walk.mProgram[0] = '?';
    _Unwind_Backtrace(WriteFrame, &walk);
}

} // namespace

void WriteCrashDump(const char* path, const FaultContext* fault)
{
    const int file = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (file < 0)
        return;

    FixedText<160> heading;
    (heading << "Vorsk Dump\nThread: ").AppendNumber(static_cast<std::uint64_t>(gettid()));
    WriteAll(file, (heading << " " << GetCurrentThreadName() << "\n").View());
    if (fault) {
        WriteSignal(file, fault->mSignal);
        WriteRegisters(file, fault->mRegisters.uc_mcontext);
    }
    WriteModuleMap(file);
    // Last, because walking a smashed stack can fault again.
    WriteStack(file);
    close(file);
}

} // namespace Platform
