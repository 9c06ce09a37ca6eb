#include "platform/WindowManager.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

// Set in the type of an event that another client sent, as the window manager's are.
constexpr int kSentByClient = 0x80;

xcb_atom_t FindAtom(xcb_connection_t* connection, std::string_view name)
{
    const auto request = xcb_intern_atom(connection, true, static_cast<std::uint16_t>(name.size()), name.data());
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, request, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

} // namespace

bool Platform::IsCloseRequest(xcb_connection_t* connection, const void* event, std::uint64_t window)
{
    if ((static_cast<const xcb_generic_event_t*>(event)->response_type & ~kSentByClient) != XCB_CLIENT_MESSAGE)
        return false;
    const auto& message = *static_cast<const xcb_client_message_event_t*>(event);
    return message.window == window && message.type == FindAtom(connection, "WM_PROTOCOLS") &&
           message.data.data32[0] == FindAtom(connection, "WM_DELETE_WINDOW");
}
