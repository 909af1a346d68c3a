// Monitors of the virtual screen and their work areas.
//
// The screen is configurable; by default one 1920x1080 monitor whose work area
// leaves a 40-pixel taskbar at the bottom (0,0 - 1920,1040). Call
// set_monitors before creating windows (tests, the demo); any thread.
#pragma once

#include <vector>

#include "platform/desktop/geometry.h"
#include "platform/desktop/message.h"

namespace platform::desktop {

struct Monitor {
  Rect area;
  Rect work;
  bool primary = false;
};

void set_monitors(std::vector<Monitor> monitors);  // empty: the default screen
std::vector<Monitor> monitors();
Monitor primary_monitor();
// The monitor that holds most of the window (the primary one when none does).
Monitor monitor_of_window(Hwnd hwnd);
Rect work_area(Hwnd hwnd);  // of monitor_of_window; hwnd 0 = primary

}  // namespace platform::desktop
