// Fuzz target: any bytes as a page: charset detection and conversion, the
// markup cut to a pane's limits, then litehtml layout at two widths and
// painting into an image, and the page laid out and recorded as a pane's
// worker does it and replayed scrolled; resources confined to an empty
// folder.
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/html/laid_page.h"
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
  const platform::html::LaidPage laid(
      std::make_unique<platform::html::PageView>(platform::html::page_to_utf8(bytes), "/nonexistent",
                                                 "/nonexistent"),
      160, 120, 16);
  for (int scroll : {0, 100}) laid.paint(cr, {0, 0, 160, 120}, scroll);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return 0;
}
