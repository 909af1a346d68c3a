// Tray icons on X11: docked in the desktop's notification area through the
// freedesktop system-tray protocol (XEmbed, manager selection
// _NET_SYSTEM_TRAY_S<screen>) when a tray manager runs, else a small
// always-on-top stand-in window at the work area's bottom-right corner, so the
// program, which starts hidden, is never out of reach. A tray that appears
// later takes the icons in; one that goes away hands them back to stand-ins.
// Clicks become the icon's callback messages.
#pragma once

#include <xcb/xcb.h>

#include <mutex>
#include <optional>
#include <vector>

#include "platform/desktop/geometry.h"
#include "platform/desktop/tray.h"
#include "platform/desktop/x11/x11_connection.h"

namespace platform::desktop::x11 {

class Tray {
 public:
  explicit Tray(Connection& x) : x_(x) {}

  void changed(const TrayIcon& icon, bool removed);  // any thread
  // Where the icon is on the screen; nullopt when it has no window.
  std::optional<Rect> icon_rect(Hwnd owner, std::uint32_t id);
  // Events of the icons' windows and of the root (a new tray manager); main
  // thread. Answers whether the event was one of these.
  bool handle(const xcb_generic_event_t* e);

  static constexpr int kStandInSize = 24;

 private:
  struct Shown {
    TrayIcon icon;
    xcb_window_t window = 0;
    bool docked = false;
    int width = kStandInSize, height = kStandInSize;
    xcb_timestamp_t last_left_press = 0;
  };

  xcb_window_t manager() const;
  void make_window_locked(Shown& s, int index);
  void paint(const Shown& s);
  Shown* find_locked(xcb_window_t window);
  void pointer(const xcb_button_press_event_t* b, bool press);

  Connection& x_;
  std::mutex mu_;
  std::vector<Shown> icons_;
  xcb_gcontext_t gc_ = 0;
};

}  // namespace platform::desktop::x11
