/*
 * Turns the named icon's PNG into _NET_WM_ICON cardinals. It loads the file through icon_file and
 * repaints it onto an ARGB32 surface, so any source format ends up as 32-bit pixels. It then
 * copies the pixels out row by row after the width and height, undoing cairo's premultiplied
 * colour.
 */
#include "platform/desktop/x11/x11_icon.h"

#include <cairo.h>

#include <cstring>

#include "platform/desktop/icon_file.h"

namespace platform::desktop::x11 {

std::vector<std::uint32_t> net_wm_icon(std::string_view icon) {
  std::vector<std::uint32_t> out;
  if (icon.empty()) return out;
  cairo_surface_t* png = cairo_image_surface_create_from_png(icon_file(icon).c_str());
  if (cairo_surface_status(png) == CAIRO_STATUS_SUCCESS) {
    // Drawn into ARGB32 whatever the file's format.
    const int w = cairo_image_surface_get_width(png), h = cairo_image_surface_get_height(png);
    cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(argb);
    cairo_set_source_surface(cr, png, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(argb);
    const unsigned char* data = cairo_image_surface_get_data(argb);
    const int stride = cairo_image_surface_get_stride(argb);
    // Two leading cardinals hold width and height, then one cardinal per pixel.
    out.reserve(2 + static_cast<std::size_t>(w) * h);
    out.push_back(static_cast<std::uint32_t>(w));
    out.push_back(static_cast<std::uint32_t>(h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        std::uint32_t p;
        std::memcpy(&p, data + y * stride + x * 4, 4);
        const std::uint32_t a = p >> 24;
        if (a != 0 && a != 255) {  // cairo's pixels are premultiplied
          // Undoes premultiplication with rounding: a = 128, c = 64 gives (16320 + 64) / 128 =
          // 128. Alpha 0 and 255 skip this step, which also keeps it from dividing by zero.
          auto un = [a](std::uint32_t c) { return (c * 255 + a / 2) / a; };
          p = (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
        }
        out.push_back(p);
      }
    cairo_surface_destroy(argb);
  }
  cairo_surface_destroy(png);
  return out;
}

}  // namespace platform::desktop::x11
