#pragma once

#include <sys/types.h>

#include <functional>
#include <vector>

// Runs the action on a thread that has given up root's privileges, so that the permissions of files hold whoever runs
// the tests. Returns when it is done, and passes on what it throws.
void RunWithoutPrivileges(const std::function<void()>& action);

// The same as the user with the group and the further groups, which only root can become. The first group is the one
// that new files get.
void RunAsUser(uid_t user, const std::vector<gid_t>& groups, const std::function<void()>& action);

// For QProcess::setChildProcessModifier: the program that the child runs has none of root's privileges either. A child
// that cannot give them up ends at once with exit code 126. Signal-safe.
void GiveUpPrivilegesForGood();

// For QProcess::setChildProcessModifier: the program that the child runs is the user, with the group and no further
// ones, and so has none of root's privileges. A child that cannot become the user ends at once with exit code 126.
// Signal-safe.
void BecomeUserForGood(uid_t user, gid_t group);
