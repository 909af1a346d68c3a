// Pictures of windows made with the same painting as the screen: a window's
// client area as pixels or as a PNG file, headless included. The kit also
// registers itself as the desktop's window painter here.
#pragma once

#include <filesystem>
#include <string>

#include "platform/desktop/display_backend.h"
#include "platform/desktop/message.h"
#include "platform/kit/attribute_value.h"

namespace platform::kit {

class PaintManager;

// Paints the manager's whole client area (or `dirty` of it) into pixels.
bool render_pixels(PaintManager& manager, platform::desktop::PixelBuffer& out);
bool render_pixels(PaintManager& manager, const Rect& dirty, platform::desktop::PixelBuffer& out);
// Writes a PNG of the window's client area; false with the reason in `error`.
bool write_snapshot(platform::desktop::Hwnd hwnd, const std::filesystem::path& file, std::string& error);

// Registers the kit as the desktop's window painter (once per process).
void install_window_painter();

}  // namespace platform::kit
