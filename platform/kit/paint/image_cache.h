// Skin images loaded for painting: PNG files of the skin folder read with
// cairo and GIF files with giflib, kept for the process (skins are few and
// small). Any thread.
#pragma once

#include <cairo.h>

#include <filesystem>
#include <string_view>

namespace platform::kit {

// The image surface of the file, nullptr when it can't be read as PNG or GIF
// (a BMP or JPG is left unpainted; the skins have none). Owned by the cache.
cairo_surface_t* cached_image(const std::filesystem::path& file);
// PNG or GIF bytes decoded into a new surface the caller destroys; nullptr
// when they are neither, or larger than an image may be (16 MB of bytes, 16 M
// pixels: checked before decoding).
cairo_surface_t* decode_image(std::string_view bytes);

}  // namespace platform::kit
