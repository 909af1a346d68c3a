/*
 * Renders a kit window's client area into ARGB32 pixels and connects the kit to the desktop
 * layer's painter hook. render_pixels wraps a PixelBuffer in a cairo surface and shifts the origin
 * so client coordinates land in the buffer, then lets paint_window draw. write_snapshot paints the
 * whole client area and writes it as a PNG file. KitWindowPainter forwards the desktop layer's
 * paint, frame and memory calls to these functions, and install_window_painter registers one when
 * no painter is set.
 */
#include "platform/kit/paint/snapshot.h"

#include <cairo.h>

#include "platform/kit/paint/control_painter.h"
#include "platform/kit/paint/frame_painter.h"
#include "platform/kit/paint/paint_memory.h"
#include "platform/kit/paint_manager.h"

namespace platform::kit {
namespace dk = platform::desktop;

namespace {

class KitWindowPainter : public dk::WindowPainter {
 public:
  // A window without a paint manager reports false.
  bool paint(dk::Hwnd hwnd, const Rect& dirty, dk::PixelBuffer& out) override {
    PaintManager* m = find_paint_manager(hwnd);
    return m != nullptr && render_pixels(*m, dirty, out);
  }
  bool paint_frame(dk::Hwnd hwnd, dk::Size window, dk::PixelBuffer& out) override {
    return paint_window_frame(hwnd, window, out);
  }
  // The freed pixels of the paints.
  void release_memory() override { release_paint_memory(); }
};

}  // namespace

bool render_pixels(PaintManager& manager, dk::PixelBuffer& out) {
  // Uses the whole client area as the dirty rectangle.
  Size s = manager.client_size();
  return render_pixels(manager, Rect{0, 0, s.cx, s.cy}, out);
}

bool render_pixels(PaintManager& manager, const Rect& dirty, dk::PixelBuffer& out) {
  Size s = manager.client_size();
  if (s.cx <= 0 || s.cy <= 0) return false;
  const Rect whole{0, 0, s.cx, s.cy};
  // A buffer that already covers the whole client area at cairo's stride is painted in place, so
  // pixels outside dirty are kept. Any other buffer is replaced by one covering only the dirty
  // part.
  const bool in_place = out.x == 0 && out.y == 0 && out.width == s.cx && out.height == s.cy &&
                        out.stride == cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, s.cx);
  if (!in_place) {
    // e.g. dirty {-10, 5, 50, 30} in a 40×20 client gives part {0, 5, 40, 20}: out.x is 0, out.y
    // is 5 and the buffer is 40×15.
    const Rect part = intersect(dirty, whole);
    if (part.empty()) return false;
    out.x = part.left;
    out.y = part.top;
    out.width = part.width();
    out.height = part.height();
    out.stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, out.width);
    out.data.assign(static_cast<std::size_t>(out.stride) * out.height, 0);
  }
  cairo_surface_t* surface = cairo_image_surface_create_for_data(out.data.data(), CAIRO_FORMAT_ARGB32,
                                                                 out.width, out.height, out.stride);
  cairo_t* cr = cairo_create(surface);
  // Moves the origin so client point (out.x, out.y) falls on the buffer's first pixel.
  cairo_translate(cr, -out.x, -out.y);
  paint_window(cr, manager, dirty);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  return true;
}

bool write_snapshot(dk::Hwnd hwnd, const std::filesystem::path& file, std::string& error) {
  PaintManager* m = find_paint_manager(hwnd);
  if (m == nullptr) {
    error = "snapshot: the window has no skin";
    return false;
  }
  dk::PixelBuffer pixels;
  // A fresh buffer never matches in place, so the whole client area is allocated and painted.
  if (!render_pixels(*m, pixels)) {
    error = "snapshot: the window has no client area";
    return false;
  }
  cairo_surface_t* surface = cairo_image_surface_create_for_data(pixels.data.data(), CAIRO_FORMAT_ARGB32,
                                                                 pixels.width, pixels.height, pixels.stride);
  cairo_status_t st = cairo_surface_write_to_png(surface, file.c_str());
  cairo_surface_destroy(surface);
  // The error text names the file and cairo's status string.
  if (st != CAIRO_STATUS_SUCCESS) {
    error = "snapshot: cannot write " + file.string() + ": " + cairo_status_to_string(st);
    return false;
  }
  return true;
}

void install_window_painter() {
  // Registered only when no painter is set, so an earlier painter is kept and repeated calls do
  // nothing.
  if (dk::window_painter() == nullptr)
    dk::set_window_painter(new KitWindowPainter());  // lives for the process
}

}  // namespace platform::kit
