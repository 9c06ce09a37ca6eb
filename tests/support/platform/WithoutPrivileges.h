#pragma once

#include <functional>

// Runs the action on a thread that has given up root's privileges, so that the permissions of files hold whoever runs
// the tests. Returns when it is done, and passes on what it throws.
void RunWithoutPrivileges(const std::function<void()>& action);

// For QProcess::setChildProcessModifier: the program that the child runs has none of root's privileges either. A child
// that cannot give them up ends at once with exit code 126. Signal-safe.
void GiveUpPrivilegesForGood();
