// Tray icons on X11: docked in the desktop's notification area through the
// freedesktop system-tray protocol (XEmbed, manager selection
// _NET_SYSTEM_TRAY_S<screen>) when a tray manager runs, else a small
// always-on-top stand-in window at the work area's bottom-right corner, so the
// program, which starts hidden, is never out of reach. While a stand-in is
// shown its band along the work area's bottom is no longer work area
// (work_area_without_stand_ins), so pop-ups placed there leave it free, as
// they leave a panel free. A tray that appears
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
#include "platform/desktop/x11/x11_screen.h"

namespace platform::desktop::x11 {

class Tray {
 public:
  // The stand-ins go in the screen's own work area (not the one they make
  // smaller).
  Tray(Connection& x, Screen& screen) : x_(x), screen_(screen) {}

  void changed(const TrayIcon& icon, bool removed);  // any thread
  // Where the icon is on the screen; nullopt when it has no window.
  std::optional<Rect> icon_rect(Hwnd owner, std::uint32_t id);
  // Events of the icons' windows and of the root (a new tray manager); main
  // thread. Answers whether the event was one of these.
  bool handle(const xcb_generic_event_t* e);

  // The monitors with the stand-ins' band taken off the primary one's work
  // area while any stand-in is shown. Any thread.
  std::vector<Monitor> work_area_without_stand_ins(std::vector<Monitor> monitors);

  static constexpr int kStandInSize = 24;
  static constexpr int kStandInGap = 4;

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
  Screen& screen_;
  std::mutex mu_;
  std::vector<Shown> icons_;
  xcb_gcontext_t gc_ = 0;
};

}  // namespace platform::desktop::x11
