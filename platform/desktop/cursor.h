// The cursor position: on a display the pointer's, as the display backend
// reports it; otherwise the screen point of the last injected mouse event
// (inject_mouse and inject_click move it to their point) or the point that
// tests and scripts ("cursor <x> <y>") set. Before any of that it lies
// outside every window. Any thread.
#pragma once

#include "platform/desktop/geometry.h"

namespace platform::desktop {

inline constexpr Point kCursorNowhere{-32768, -32768};

Point cursor_position();
void set_cursor_position(Point screen);

}  // namespace platform::desktop
