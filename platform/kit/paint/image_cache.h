// Skin images loaded for painting: PNG files of the skin folder read with
// cairo, kept for the process (skins are few and small). Any thread.
#pragma once

#include <cairo.h>

#include <filesystem>

namespace platform::kit {

// The image surface of the file, nullptr when it can't be read as PNG (a
// GIF or BMP the skin may name is left unpainted). Owned by the cache.
cairo_surface_t* cached_image(const std::filesystem::path& file);

}  // namespace platform::kit
