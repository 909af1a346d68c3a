// The topmost band on the X stack: where the desktop layer puts a window it
// shows or raises when no window manager keeps the band for it. A topmost
// window goes on top of everything; any other goes right below the lowest
// shown topmost window of the program (on top when none is shown), so it is
// never stacked above a topmost one.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::desktop::x11 {

struct StackedWindow {
  std::uint32_t window = 0;
  bool topmost = false;
};

// The sibling to stack `raised` directly below; 0: on top of the stack.
// `shown` lists the program's shown windows as the X stack has them, bottom
// first.
std::uint32_t stack_below(const std::vector<StackedWindow>& shown, std::uint32_t raised);

}  // namespace platform::desktop::x11
