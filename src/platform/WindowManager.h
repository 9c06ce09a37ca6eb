#pragma once

#include <cstdint>

struct xcb_connection_t;

namespace Platform {

// Whether `event`, as it came from that X connection, is the window manager's request to close the window of that id.
bool IsCloseRequest(xcb_connection_t* connection, const void* event, std::uint64_t window);

} // namespace Platform
