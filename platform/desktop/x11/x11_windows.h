// The runtime's top-level windows as X windows: made on first show without
// the window manager's frame, kept in step with the runtime's state, painted
// from the kit's pixels on the window's own thread, and their pointer events
// turned into injected input.
//
// Under a window manager the X state follows the program's: a hidden window
// is withdrawn (ICCCM: unmapped, with the synthetic UnmapNotify to the root),
// one the window manager maps while the program holds it hidden is withdrawn
// again, and every hint (_NET_WM_STATE, WM_HINTS, the names, the icon) is
// written again before each map, since a window manager drops them on
// withdraw. The topmost band holds with and without a window manager: a
// window that is not topmost is never stacked above a shown topmost one.
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/desktop/display_backend.h"
#include "platform/desktop/window.h"
#include "platform/desktop/x11/x11_connection.h"

namespace platform::desktop::x11 {

class Windows {
 public:
  explicit Windows(Connection& x) : x_(x) {}

  Hwnd hwnd_of(xcb_window_t window) const;
  xcb_window_t window_of(Hwnd hwnd) const;  // 0 when it has none

  void set_visible(Hwnd hwnd, bool visible);
  void destroy(Hwnd hwnd);
  void move(Hwnd hwnd, const Rect& screen);
  void set_title(Hwnd hwnd, std::string_view title);
  void set_topmost(Hwnd hwnd, bool topmost);
  // Iconifies through the window manager; without one the window leaves the
  // screen until restored.
  void set_minimized(Hwnd hwnd, bool minimized);
  // Gives the window the keyboard and raises it (through the window manager
  // when one runs).
  void activate(Hwnd hwnd);
  // Part of the client area to paint again; the window's thread paints it
  // before its loop next sleeps.
  void invalidate(Hwnd hwnd, const Rect& client);
  // Paints what the calling thread's shown windows need; answers whether it
  // painted anything.
  bool paint_pending(ThreadId thread);

  // Events of the windows (expose, pointer, configure, map, close requests).
  void handle(const xcb_generic_event_t* e);

 private:
  struct Shown {
    xcb_window_t window = 0;
    ThreadId thread = 0;
    PopupKind kind = PopupKind::none;
    Rect geometry;  // last known on the screen
    bool mapped = false;
    bool wanted = false;       // the program holds it shown
    bool iconifying = false;   // iconify asked, the window not yet seen unmapped since
    bool frame_dirty = false;  // its caption and frame to paint again
    std::vector<Rect> dirty;   // client coordinates
  };
  // A caption drag the backend carries out itself (no window manager).
  struct Drag {
    Hwnd hwnd = 0;
    Point start;  // pointer, screen
    Rect from;    // window, screen
  };
  struct Press {
    xcb_window_t window = 0;
    xcb_timestamp_t time = 0;
    int x = 0, y = 0;
  };
  // A left press on the non-client area, carried out on the release.
  struct NonClientPress {
    Hwnd hwnd = 0;
    LResult hit = 0;
  };

  xcb_window_t ensure_locked(Hwnd hwnd);
  // The names, hints, state, owner and icon, before every map.
  void write_hints_locked(Hwnd hwnd, const Shown& s);
  void withdraw_locked(const Shown& s);
  // Stacks the window under the lowest shown topmost one unless it is
  // topmost itself (then on top).
  void restack_locked(Hwnd hwnd, const Shown& s);
  void add_dirty_locked(Shown& s, const Rect& client);
  void paint(Hwnd hwnd, Shown& s, const Rect& client);
  void paint_frame(Hwnd hwnd, Shown& s);
  // Puts the part `from` (in px's own coordinates: its x, y count) at `to`
  // in the window.
  void put_pixels(xcb_window_t window, const PixelBuffer& px, const Rect& from, Point to);
  // The painted area, and the memory painting no longer needs given back a
  // while after large paints (the window painter's release_memory).
  void count_painted(const Rect& r);
  void release_after_paints();
  void pointer(const xcb_button_press_event_t* b, bool press);
  void motion(const xcb_motion_notify_event_t* m);
  // A press on a menu outside it: the menu loses the focus (and closes).
  bool dismiss_menu(Hwnd hwnd, const xcb_button_press_event_t* b);
  // What lies under the pointer, as the window answers WM_NCHITTEST.
  LResult hit_test(Hwnd hwnd, const xcb_button_press_event_t* b);
  void begin_caption_drag(Hwnd hwnd, const xcb_button_press_event_t* b);
  void mapped(Hwnd hwnd, bool now_mapped);

  Connection& x_;
  mutable std::mutex mu_;
  std::map<Hwnd, Shown> shown_;
  std::map<xcb_window_t, Hwnd> by_window_;
  xcb_gcontext_t gc_ = 0;
  long long painted_since_release_ = 0;  // pixels, under mu_
  std::chrono::steady_clock::time_point last_release_ = std::chrono::steady_clock::now();
  Press last_press_;
  Drag drag_;
  NonClientPress nc_press_;
};

}  // namespace platform::desktop::x11
