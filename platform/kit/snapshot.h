// What the kit asks of its painter (platform/kit/paint) for whole windows:
// registering as the desktop's window painter, and pictures of a window as a
// PNG file, with the same painting as the screen, headless included.
#pragma once

#include <filesystem>
#include <string>

#include "platform/desktop/message.h"

namespace platform::kit {

// Writes a PNG of the window's client area; false with the reason in `error`.
bool write_snapshot(platform::desktop::Hwnd hwnd, const std::filesystem::path& file, std::string& error);

// Registers the kit as the desktop's window painter (once per process).
void install_window_painter();

}  // namespace platform::kit
