// The non-client area of a window with a caption (WS_CAPTION): a frame of
// kFrameWidth around it and, inside the top frame, the caption of
// kCaptionHeight with the program's icon at its left (the system menu's
// button when the window has WS_SYSMENU), the title and a close button at its
// right. One layout serves the hit test, the drawing and the coordinates
// between a window's own space (its top-left corner 0,0, as a display
// reports the pointer) and its client space.
#pragma once

#include <cstdint>

#include "platform/desktop/geometry.h"
#include "platform/desktop/message.h"

namespace platform::desktop {

struct CaptionParts {
  Rect caption;  // the whole caption band
  Rect icon;     // empty without WS_SYSMENU
  Rect title;
  Rect close;  // empty without WS_SYSMENU
};

// Whether the style gives the window a caption of its own.
bool has_caption(std::uint32_t style);
// Where the caption's parts lie in a window of that size (window coordinates);
// all empty without a caption.
CaptionParts caption_parts(Size window, std::uint32_t style);
// What lies at a point of the window (window coordinates) whose client area
// is `client` (window coordinates): HTCLIENT, HTCAPTION, HTSYSMENU, HTCLOSE,
// HTBORDER, or HTNOWHERE outside the window.
LResult non_client_hit(Size window, std::uint32_t style, const Rect& client, Point p);

}  // namespace platform::desktop
