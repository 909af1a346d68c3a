// Fuzzes the GIF reader of skin images: any bytes give an image or nullptr,
// never a read outside the input or the picture.
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/kit/paint/gif_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cairo_surface_t* s = platform::kit::decode_gif(std::string_view(reinterpret_cast<const char*>(data), size));
  if (s != nullptr) cairo_surface_destroy(s);
  return 0;
}
