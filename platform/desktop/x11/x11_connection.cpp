/*
 * Opens the X connection, finds the default screen, insists on 24-bit depth, and interns the
 * backend's atoms in one batch. The other methods are thin property and message helpers the parts
 * share: they read 32-bit lists, write 8-bit or 32-bit properties, check for a running window
 * manager, and send client messages. WM_NAME borrows the clipboard's Latin-1 conversion. Requests
 * made here are not flushed; callers flush.
 */
#include "platform/desktop/x11/x11_connection.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/desktop/x11/x11_clipboard.h"

namespace platform::desktop::x11 {
namespace {

// Deleter for XCB replies, which are malloc'ed.
struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeDeleter>;

}  // namespace

bool Connection::open(std::string& error) {
  // A null display name makes xcb_connect read DISPLAY and fill in the screen number. c_ stays set
  // even when connecting fails, and the destructor disconnects it.
  c_ = xcb_connect(nullptr, &screen_number_);
  if (xcb_connection_has_error(c_) != 0) {
    error = "display: cannot connect to the X server";
    return false;
  }
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c_));
  // A screen number past the end of the list leaves rem at 0, and the check below rejects it.
  for (int i = 0; i < screen_number_ && it.rem > 0; ++i) xcb_screen_next(&it);
  if (it.rem == 0 || it.data->root_depth != 24) {
    error = "display: the X screen is not a 24-bit true-colour screen";
    return false;
  }
  screen_ = it.data;

  // The tray selection is per screen; for example, screen 0 gives _NET_SYSTEM_TRAY_S0. `tray` must
  // live until the requests below are sent.
  const std::string tray = "_NET_SYSTEM_TRAY_S" + std::to_string(screen_number_);
  std::pair<xcb_atom_t*, const char*> names[] = {
      {&atoms_.utf8_string, "UTF8_STRING"},
      {&atoms_.net_wm_name, "_NET_WM_NAME"},
      {&atoms_.net_wm_pid, "_NET_WM_PID"},
      {&atoms_.net_wm_icon, "_NET_WM_ICON"},
      {&atoms_.motif_wm_hints, "_MOTIF_WM_HINTS"},
      {&atoms_.net_wm_state, "_NET_WM_STATE"},
      {&atoms_.net_wm_state_above, "_NET_WM_STATE_ABOVE"},
      {&atoms_.net_wm_state_skip_taskbar, "_NET_WM_STATE_SKIP_TASKBAR"},
      {&atoms_.net_wm_state_skip_pager, "_NET_WM_STATE_SKIP_PAGER"},
      {&atoms_.net_wm_state_sticky, "_NET_WM_STATE_STICKY"},
      {&atoms_.net_wm_window_type, "_NET_WM_WINDOW_TYPE"},
      {&atoms_.net_wm_window_type_normal, "_NET_WM_WINDOW_TYPE_NORMAL"},
      {&atoms_.net_wm_window_type_dock, "_NET_WM_WINDOW_TYPE_DOCK"},
      {&atoms_.net_wm_window_type_popup_menu, "_NET_WM_WINDOW_TYPE_POPUP_MENU"},
      {&atoms_.net_wm_window_type_notification, "_NET_WM_WINDOW_TYPE_NOTIFICATION"},
      {&atoms_.wm_protocols, "WM_PROTOCOLS"},
      {&atoms_.wm_delete_window, "WM_DELETE_WINDOW"},
      {&atoms_.wm_change_state, "WM_CHANGE_STATE"},
      {&atoms_.wm_window_role, "WM_WINDOW_ROLE"},
      {&atoms_.net_supported, "_NET_SUPPORTED"},
      {&atoms_.net_supporting_wm_check, "_NET_SUPPORTING_WM_CHECK"},
      {&atoms_.wm_state, "WM_STATE"},
      {&atoms_.net_active_window, "_NET_ACTIVE_WINDOW"},
      {&atoms_.net_wm_moveresize, "_NET_WM_MOVERESIZE"},
      {&atoms_.net_workarea, "_NET_WORKAREA"},
      {&atoms_.clipboard, "CLIPBOARD"},
      {&atoms_.targets, "TARGETS"},
      {&atoms_.incr, "INCR"},
      {&atoms_.text, "TEXT"},
      {&atoms_.selection_read, "SELECTION_READ"},
      {&atoms_.net_system_tray_s, tray.c_str()},
      {&atoms_.net_system_tray_opcode, "_NET_SYSTEM_TRAY_OPCODE"},
      {&atoms_.xembed, "_XEMBED"},
      {&atoms_.xembed_info, "_XEMBED_INFO"},
      {&atoms_.manager, "MANAGER"},
  };
  // All requests first, then the replies: one round trip.
  std::vector<xcb_intern_atom_cookie_t> cookies;
  for (auto& [slot, name] : names)
    cookies.push_back(xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(std::strlen(name)), name));
  // An atom whose reply fails is left as XCB_ATOM_NONE.
  for (std::size_t i = 0; i < cookies.size(); ++i) {
    Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(c_, cookies[i], nullptr));
    *names[i].first = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  }
  return true;
}

Connection::~Connection() {
  if (c_ != nullptr) xcb_disconnect(c_);
}

// Blocks for one round trip on every call.
xcb_atom_t Connection::intern(std::string_view name) const {
  auto cookie = xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(name.size()), name.data());
  Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(c_, cookie, nullptr));
  return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Reads _NET_SUPPORTED afresh on every call, one round trip each.
bool Connection::wm_supports(xcb_atom_t atom) const {
  for (std::uint32_t a : get_cardinals(root(), atoms_.net_supported, XCB_ATOM_ATOM))
    if (a == atom) return true;
  return false;
}

bool Connection::window_manager_runs() const {
  // The check window names itself: a stale property of a window manager
  // that ended does not count.
  std::vector<std::uint32_t> check = get_cardinals(root(), atoms_.net_supporting_wm_check, XCB_ATOM_WINDOW);
  if (check.empty()) return false;
  std::vector<std::uint32_t> self = get_cardinals(check[0], atoms_.net_supporting_wm_check, XCB_ATOM_WINDOW);
  return !self.empty() && self[0] == check[0];
}

// Reads at most 4096 items. A property of another type or format gives an empty list, not a
// partial one.
std::vector<std::uint32_t> Connection::get_cardinals(xcb_window_t window, xcb_atom_t property,
                                                     xcb_atom_t type) const {
  auto cookie = xcb_get_property(c_, 0, window, property, type, 0, 4096);
  Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(c_, cookie, nullptr));
  if (!r || r->format != 32 || r->type != type) return {};
  auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(r.get()));
  int n = xcb_get_property_value_length(r.get()) / 4;
  return std::vector<std::uint32_t>(v, v + n);
}

// Replaces the whole property with 8-bit data.
void Connection::set_text(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                          std::string_view text) const {
  xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window, property, type, 8,
                      static_cast<std::uint32_t>(text.size()), text.data());
}

// Latin-1 is used only when converting there and back gives the same title. For example, "Café" is
// stored as STRING, while a title with characters outside Latin-1 comes back with '?' and is
// stored as UTF8_STRING.
void Connection::set_window_name(xcb_window_t window, std::string_view utf8) const {
  set_text(window, atoms_.net_wm_name, atoms_.utf8_string, utf8);
  const std::string latin1 = utf8_to_latin1(utf8);
  if (latin1_to_utf8(latin1) == utf8)
    set_text(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, latin1);
  else
    set_text(window, XCB_ATOM_WM_NAME, atoms_.utf8_string, utf8);
}

void Connection::set_cardinals(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                               const std::vector<std::uint32_t>& values) const {
  xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window, property, type, 32,
                      static_cast<std::uint32_t>(values.size()), values.data());
}

// Only the first five items are sent; missing items stay zero. Messages to the root carry the
// substructure masks, which is how the window manager receives them. To other windows they go with
// no mask, which delivers them to the window's own client.
void Connection::send_client_message(xcb_window_t target, xcb_window_t window, xcb_atom_t type,
                                     std::initializer_list<std::uint32_t> data) const {
  xcb_client_message_event_t ev{};
  ev.response_type = XCB_CLIENT_MESSAGE;
  ev.format = 32;
  ev.window = window;
  ev.type = type;
  int i = 0;
  for (std::uint32_t d : data) {
    if (i < 5) ev.data.data32[i++] = d;
  }
  std::uint32_t mask = target == root()
                           ? XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT
                           : XCB_EVENT_MASK_NO_EVENT;
  xcb_send_event(c_, 0, target, mask, reinterpret_cast<const char*>(&ev));
}

}  // namespace platform::desktop::x11
