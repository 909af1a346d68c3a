// Pictures of windows made with the same painting as the screen: a window's
// client area as pixels (the PNG file and the window painter's registration
// are declared for the kit in platform/kit/snapshot.h).
#pragma once

#include <filesystem>
#include <string>

#include "platform/desktop/display_backend.h"
#include "platform/desktop/message.h"
#include "platform/kit/attribute_value.h"
#include "platform/kit/snapshot.h"

namespace platform::kit {

class PaintManager;

// Paints the manager's whole client area (or `dirty` of it) into pixels: a
// buffer that holds the whole client area is painted in place (what lies
// outside `dirty` stays), any other gets just `dirty`'s part, so a display
// keeps no copy of a window's pixels between paints.
bool render_pixels(PaintManager& manager, platform::desktop::PixelBuffer& out);
bool render_pixels(PaintManager& manager, const Rect& dirty, platform::desktop::PixelBuffer& out);

}  // namespace platform::kit
