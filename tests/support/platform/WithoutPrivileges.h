#pragma once

#include <functional>

// Runs the action on a thread that has given up root's privileges, so that the permissions of files hold whoever runs
// the tests. Returns when it is done, and passes on what it throws.
void RunWithoutPrivileges(const std::function<void()>& action);
