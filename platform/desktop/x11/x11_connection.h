// One connection to the X server with the atoms the backend speaks, interned
// once at start. XCB is thread-safe: any thread may send requests.
#pragma once

#include <xcb/xcb.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::desktop::x11 {

struct Atoms {
  xcb_atom_t utf8_string, net_wm_name, net_wm_pid, net_wm_icon, motif_wm_hints;
  xcb_atom_t net_wm_state, net_wm_state_above, net_wm_state_skip_taskbar, net_wm_state_skip_pager,
      net_wm_state_sticky;
  xcb_atom_t net_wm_window_type, net_wm_window_type_normal, net_wm_window_type_dock,
      net_wm_window_type_popup_menu, net_wm_window_type_notification;
  xcb_atom_t wm_protocols, wm_delete_window, wm_change_state, wm_window_role;
  xcb_atom_t net_supported, net_supporting_wm_check, net_active_window, net_wm_moveresize, net_workarea;
  xcb_atom_t wm_state;
  xcb_atom_t clipboard, targets, incr, text, selection_read;
  xcb_atom_t net_system_tray_s, net_system_tray_opcode, xembed, xembed_info, manager;
};

class Connection {
 public:
  // Connects to DISPLAY; `error` says why when it answers false.
  bool open(std::string& error);
  ~Connection();

  xcb_connection_t* get() const { return c_; }
  xcb_screen_t* screen() const { return screen_; }
  xcb_window_t root() const { return screen_->root; }
  int screen_number() const { return screen_number_; }
  const Atoms& atoms() const { return atoms_; }

  xcb_atom_t intern(std::string_view name) const;
  // Whether the window manager lists the atom in _NET_SUPPORTED.
  bool wm_supports(xcb_atom_t atom) const;
  // Whether a window manager runs (its _NET_SUPPORTING_WM_CHECK window).
  bool window_manager_runs() const;
  // A property of 32-bit items (atoms, cardinals, windows); empty when absent.
  std::vector<std::uint32_t> get_cardinals(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) const;
  void set_text(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, std::string_view text) const;
  // _NET_WM_NAME in UTF-8, and WM_NAME as Latin-1 STRING when the title has
  // only such characters, else as UTF8_STRING.
  void set_window_name(xcb_window_t window, std::string_view utf8) const;
  void set_cardinals(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                     const std::vector<std::uint32_t>& values) const;
  // A 32-bit client message to `target` (the root: to the window manager).
  void send_client_message(xcb_window_t target, xcb_window_t window, xcb_atom_t type,
                           std::initializer_list<std::uint32_t> data) const;
  // The server time of the latest input event (selections and grabs name it).
  xcb_timestamp_t last_time() const { return last_time_.load(); }
  void note_time(xcb_timestamp_t t) {
    if (t != XCB_CURRENT_TIME) last_time_.store(t);
  }

 private:
  xcb_connection_t* c_ = nullptr;
  xcb_screen_t* screen_ = nullptr;
  int screen_number_ = 0;
  Atoms atoms_{};
  std::atomic<xcb_timestamp_t> last_time_{XCB_CURRENT_TIME};
};

}  // namespace platform::desktop::x11
