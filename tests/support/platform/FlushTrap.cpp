#include "support/platform/FlushTrap.h"

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <ucontext.h>

#include <cstddef>
#include <iterator>

bool TrapEveryFlush(void (*instead)(int, siginfo_t*, void*))
{
#if !defined(__x86_64__) && !defined(__aarch64__)
    return false;
#endif
    struct sigaction action {};
    action.sa_sigaction = instead;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_fsync, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRAP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog filter{static_cast<unsigned short>(std::size(program)), program};
    return sigaction(SIGSYS, &action, nullptr) == 0 && prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

// The filter turns the call into a signal; what the handler leaves in the result register is what the call returns.
void ReturnFromTrappedCall(void* context, long value)
{
    auto* interrupted = static_cast<ucontext_t*>(context);
#if defined(__x86_64__)
    interrupted->uc_mcontext.gregs[REG_RAX] = value;
#elif defined(__aarch64__)
    interrupted->uc_mcontext.regs[0] = static_cast<unsigned long long>(value);
#endif
}
