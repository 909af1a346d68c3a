// The non-client area of a captioned window (WS_CAPTION) drawn for the
// display: the frame, the caption with the window's small icon, its title
// and the close button, laid out by caption_parts.
#pragma once

#include "platform/desktop/display_backend.h"
#include "platform/desktop/geometry.h"

namespace platform::kit {

// Paints the whole window's size into `out` (the client area left as it
// is); false when the window has no caption.
bool paint_window_frame(platform::desktop::Hwnd hwnd, platform::desktop::Size window,
                        platform::desktop::PixelBuffer& out);

}  // namespace platform::kit
