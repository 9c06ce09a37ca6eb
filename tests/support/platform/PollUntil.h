#pragma once

#include <functional>

// Polls until the condition holds; false after a limit that only a fault reaches.
[[nodiscard]] bool PollUntil(const std::function<bool()>& condition);
