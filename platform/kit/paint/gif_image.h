// GIF images of skins (the first frame; a transparent colour stays
// transparent) as cairo image surfaces, read with giflib.
#pragma once

#include <cairo.h>

#include <string_view>

namespace platform::kit {

// The image, or nullptr when the bytes are not a GIF giflib reads or the
// picture is larger than a skin has any use for (4096 pixels a side).
cairo_surface_t* decode_gif(std::string_view bytes);

}  // namespace platform::kit
