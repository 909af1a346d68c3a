/*
 * Draws the non-client frame of a captioned window into a pixel buffer with cairo. It paints a
 * solid face whose fill depends on whether the window is in the foreground, then a one-pixel
 * border, the window's icon, its title in a fixed bold font and a close box with a cross.
 * paint_window_frame runs the whole flow: it resizes the buffer when needed, wraps it in a cairo
 * surface and calls the helpers with boxes from caption_parts. It then flushes and destroys the
 * surface so the buffer holds the finished pixels.
 */
#include "platform/kit/paint/frame_painter.h"

#include <cairo.h>

#include <algorithm>

#include "platform/desktop/icon_file.h"
#include "platform/desktop/non_client.h"
#include "platform/desktop/window.h"
#include "platform/kit/paint/image_cache.h"
#include "platform/kit/paint/text_painter.h"

namespace platform::kit {
namespace dk = platform::desktop;

namespace {

// Takes 0xRRGGBB and ignores any higher byte; e.g. 0x1B3A66 gives a red of 0x1B/255, about 0.106.
void set_rgb(cairo_t* cr, std::uint32_t rgb) {
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

void fill(cairo_t* cr, const dk::Rect& r, std::uint32_t rgb) {
  set_rgb(cr, rgb);
  cairo_rectangle(cr, r.left, r.top, r.width(), r.height());
  cairo_fill(cr);
}

void draw_icon(cairo_t* cr, const dk::Rect& box, const std::string& icon) {
  if (icon.empty() || box.empty()) return;
  cairo_surface_t* image = cached_image(dk::icon_file(icon));
  if (image == nullptr) return;
  const int iw = cairo_image_surface_get_width(image), ih = cairo_image_surface_get_height(image);
  if (iw <= 0 || ih <= 0) return;
  // Fits the icon's longer side to the box's shorter side and centres it; e.g. a 32×32 icon in a
  // 16×20 box gets scale 0.5 and offsets of 0 and 2 pixels.
  const double scale = static_cast<double>(std::min(box.width(), box.height())) / std::max(iw, ih);
  cairo_save(cr);
  cairo_translate(cr, box.left + (box.width() - iw * scale) / 2, box.top + (box.height() - ih * scale) / 2);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

void draw_close(cairo_t* cr, const dk::Rect& box) {
  if (box.empty()) return;
  fill(cr, box, 0xC8D6EA);
  set_rgb(cr, 0x1F2D3D);
  cairo_set_line_width(cr, 1.6);
  // The inset comes from the width on both axes, so the cross spans the middle 40% of a square
  // box.
  const double inset = box.width() * 0.3;
  cairo_move_to(cr, box.left + inset, box.top + inset);
  cairo_line_to(cr, box.right - inset, box.bottom - inset);
  cairo_move_to(cr, box.right - inset, box.top + inset);
  cairo_line_to(cr, box.left + inset, box.bottom - inset);
  cairo_stroke(cr);
}

}  // namespace

bool paint_window_frame(dk::Hwnd hwnd, dk::Size window, dk::PixelBuffer& out) {
  const std::uint32_t style = dk::window_style(hwnd);
  if (!dk::has_caption(style) || window.cx <= 0 || window.cy <= 0) return false;
  // The buffer is reallocated and zeroed only when its size or stride differs; a reused buffer is
  // overwritten anyway by the full fill below.
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, window.cx);
  if (out.width != window.cx || out.height != window.cy || out.stride != stride) {
    out.width = window.cx;
    out.height = window.cy;
    out.stride = stride;
    out.data.assign(static_cast<std::size_t>(stride) * window.cy, 0);
  }
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(out.data.data(), CAIRO_FORMAT_ARGB32, window.cx, window.cy, stride);
  cairo_t* cr = cairo_create(surface);
  // Only the foreground window gets the active fill.
  const bool active = dk::foreground_window() == hwnd;
  const dk::CaptionParts parts = dk::caption_parts(window, style);
  fill(cr, dk::Rect{0, 0, window.cx, window.cy}, active ? 0x2B5797 : 0x7A8BA6);
  set_rgb(cr, 0x1B3A66);
  cairo_set_line_width(cr, 1);
  // The half-pixel offset puts the 1-pixel stroke on pixel centres, so the border is exactly one
  // pixel wide at the edges.
  cairo_rectangle(cr, 0.5, 0.5, window.cx - 1, window.cy - 1);
  cairo_stroke(cr);
  std::string icon = dk::window_icon(hwnd, dk::IconSize::small_icon);
  // Falls back to the big icon when no small one is set; draw_icon scales either to the caption's
  // icon box.
  if (icon.empty()) icon = dk::window_icon(hwnd, dk::IconSize::big_icon);
  draw_icon(cr, parts.icon, icon);
  TextStyle text;
  text.font.face = "宋体";
  text.font.size = 12;
  text.font.bold = true;
  text.color = 0xFFFFFFFF;
  draw_text(cr, parts.title, dk::window_title(hwnd), text);
  draw_close(cr, parts.close);
  cairo_destroy(cr);
  // Flushed before the surface is destroyed, so every drawn pixel is in out.data when the function
  // returns.
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  return true;
}

}  // namespace platform::kit
