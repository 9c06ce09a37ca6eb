#pragma once

#include <functional>

// Polls until the condition holds; false after a limit that only a fault reaches.
bool Eventually(const std::function<bool()>& condition);
