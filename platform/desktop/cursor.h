// The cursor position: the screen point of the last mouse event, real or
// injected (inject_mouse and inject_click move it to their point). Without a
// display there is no pointer, so tests and scripts ("cursor <x> <y>") set
// it. Before any of that it lies outside every window. Any thread.
#pragma once

#include "platform/desktop/geometry.h"

namespace platform::desktop {

inline constexpr Point kCursorNowhere{-32768, -32768};

Point cursor_position();
void set_cursor_position(Point screen);

}  // namespace platform::desktop
