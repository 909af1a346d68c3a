// Fuzz target: any bytes as a page: charset detection and conversion, then
// litehtml layout at two widths and painting into an image, resources
// confined to an empty folder.
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/html/page_source.h"
#include "platform/html/page_view.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  platform::html::PageView view(platform::html::page_to_utf8(bytes), "/nonexistent", "/nonexistent");
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 160, 120);
  cairo_t* cr = cairo_create(surface);
  for (int width : {160, 40}) {
    view.layout(width, 120);
    view.paint(cr, 0, 0, width, 120);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return 0;
}
