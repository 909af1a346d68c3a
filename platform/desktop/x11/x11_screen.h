// The screen as X tells it: monitors from RandR (1.5 monitors, else the
// active CRTCs, else the whole screen) and their work areas from the window
// manager's _NET_WORKAREA (the whole monitor without one). Read at start and
// again when RandR or the root's properties say they changed.
#pragma once

#include <xcb/xcb.h>

#include <mutex>
#include <vector>

#include "platform/desktop/monitor.h"
#include "platform/desktop/x11/x11_connection.h"

namespace platform::desktop::x11 {

class Screen {
 public:
  explicit Screen(Connection& x);

  std::vector<Monitor> monitors();  // any thread
  // RandR changes and the root's work-area properties (main thread); answers
  // whether the event was one of these.
  bool handle(const xcb_generic_event_t* e);

 private:
  void refresh();
  std::vector<Rect> randr_monitors(int& primary);

  Connection& x_;
  std::uint8_t randr_event_ = 0;  // 0: no RandR
  bool randr_monitors_ok_ = false;
  xcb_atom_t current_desktop_ = 0;
  std::mutex mu_;
  std::vector<Monitor> monitors_;
};

// The monitors with the window manager's work area cut to each (a monitor
// the work area misses keeps its whole area). `work` empty: none.
std::vector<Monitor> monitors_with_work_area(const std::vector<Rect>& areas, int primary, Rect work);

}  // namespace platform::desktop::x11
