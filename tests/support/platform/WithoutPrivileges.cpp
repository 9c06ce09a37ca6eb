#include "support/platform/WithoutPrivileges.h"

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <future>
#include <stdexcept>

void RunWithoutPrivileges(const std::function<void()>& action)
{
    const auto run = [&action] {
        // Unlike the user id, capabilities belong to the one thread.
        __user_cap_header_struct thisThread{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
        if (syscall(SYS_capset, &thisThread, none) != 0)
            throw std::runtime_error("the privileges could not be given up");
        action();
    };
    std::async(std::launch::async, run).get();
}

void RunAsUser(uid_t user, const std::vector<gid_t>& groups, const std::function<void()>& action)
{
    const auto run = [&] {
        // The system calls themselves change only this thread; the C library's wrappers would change every thread.
        if (syscall(SYS_setgroups, groups.size(), groups.data()) != 0 ||
            syscall(SYS_setresgid, groups.front(), groups.front(), groups.front()) != 0 ||
            syscall(SYS_setresuid, user, user, user) != 0)
            throw std::runtime_error("the user could not be taken on");
        action();
    };
    std::async(std::launch::async, run).get();
}

void GiveUpPrivilegesForGood()
{
    // Without them in the bounding set, root gets none back from running a program.
    bool givenUp = true;
    for (int capability = 0; capability <= CAP_LAST_CAP; ++capability)
        givenUp = prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) == 0 && givenUp;
    __user_cap_header_struct thisProcess{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
    givenUp = syscall(SYS_capset, &thisProcess, none) == 0 && givenUp;
    // Others have nothing to give up.
    if (!givenUp && geteuid() == 0)
        _exit(126);
}

void BecomeUserForGood(uid_t user, gid_t group)
{
    // The group first: once the user is given up, the groups can no longer be changed.
    if (syscall(SYS_setgroups, 0, nullptr) != 0 || syscall(SYS_setresgid, group, group, group) != 0 ||
        syscall(SYS_setresuid, user, user, user) != 0)
        _exit(126);
}
