#include "platform/kit/paint/text_painter.h"

#include <pango/pangocairo.h>

#include <string>

namespace platform::kit {
namespace {

// Faces the skins name that have no Linux font of that name.
constexpr const char* kChineseFallback = "WenQuanYi Micro Hei,Noto Sans CJK SC";

bool is_ascii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

PangoLayout* make_layout(cairo_t* cr, const Rect& box, const TextStyle& style) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* desc = pango_font_description_new();
  std::string families = font_families(style.font.face);
  pango_font_description_set_family(desc, families.c_str());
  pango_font_description_set_absolute_size(desc, (style.font.size > 0 ? style.font.size : 12) * PANGO_SCALE);
  pango_font_description_set_weight(desc, style.font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  if (style.font.italic) pango_font_description_set_style(desc, PANGO_STYLE_ITALIC);
  pango_layout_set_font_description(layout, desc);
  pango_font_description_free(desc);
  if (style.multiline) {
    pango_layout_set_width(layout, std::max(1, box.width()) * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout, style.align == TextAlign::center  ? PANGO_ALIGN_CENTER
                                       : style.align == TextAlign::right ? PANGO_ALIGN_RIGHT
                                                                         : PANGO_ALIGN_LEFT);
  } else {
    // One line, cut by the box like the skins' labels (no ellipsis); show()
    // places it.
    pango_layout_set_single_paragraph_mode(layout, TRUE);
  }
  return layout;
}

void set_color(cairo_t* cr, Color c) {
  double a = ((c >> 24) & 0xFF) / 255.0;
  if (a == 0) a = 1;  // colours written without alpha are opaque
  cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0, a);
}

void show(cairo_t* cr, const Rect& box, PangoLayout* layout, const TextStyle& style) {
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  double x = box.left, y = box.top;
  if (!style.multiline) {
    y += (box.height() - h) / 2.0;
    if (style.align == TextAlign::center) x += (box.width() - w) / 2.0;
    if (style.align == TextAlign::right) x += box.width() - w;
    if (x < box.left) x = box.left;  // too wide: cut at the right, like the skins expect
  }
  cairo_save(cr);
  cairo_rectangle(cr, box.left, box.top, box.width(), box.height());
  cairo_clip(cr);
  set_color(cr, style.color);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
  cairo_restore(cr);
}

}  // namespace

std::string font_families(std::string_view face) {
  std::string out;
  if (!face.empty() && is_ascii(face)) out = std::string(face) + ",";
  return out + kChineseFallback + ",sans-serif";
}

void draw_text(cairo_t* cr, const Rect& box, std::string_view utf8, const TextStyle& style) {
  if (utf8.empty() || box.width() <= 0 || box.height() <= 0) return;
  PangoLayout* layout = make_layout(cr, box, style);
  pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
  show(cr, box, layout, style);
  g_object_unref(layout);
}

int text_width(cairo_t* cr, std::string_view utf8, const TextStyle& style) {
  TextStyle one = style;
  one.multiline = false;
  PangoLayout* layout = make_layout(cr, Rect{0, 0, 1 << 20, 100}, one);
  pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  g_object_unref(layout);
  return w;
}

Size measure_text(std::string_view utf8, const TextStyle& style, int width) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(surface);
  PangoLayout* layout = make_layout(cr, Rect{0, 0, std::max(1, width), 1 << 20}, style);
  pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  g_object_unref(layout);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return Size{w, h};
}

void draw_markup(cairo_t* cr, const Rect& box, const MarkupText& markup, const TextStyle& style) {
  if (markup.plain.empty() || box.width() <= 0 || box.height() <= 0) return;
  PangoLayout* layout = make_layout(cr, box, style);
  pango_layout_set_text(layout, markup.plain.data(), static_cast<int>(markup.plain.size()));
  PangoAttrList* attrs = pango_attr_list_new();
  for (const MarkupRun& run : markup.runs) {
    if (run.end <= run.begin) continue;
    if (run.style.color) {
      Color c = *run.style.color;
      PangoAttribute* a = pango_attr_foreground_new(static_cast<guint16>(((c >> 16) & 0xFF) * 257),
                                                    static_cast<guint16>(((c >> 8) & 0xFF) * 257),
                                                    static_cast<guint16>((c & 0xFF) * 257));
      a->start_index = static_cast<guint>(run.begin);
      a->end_index = static_cast<guint>(run.end);
      pango_attr_list_insert(attrs, a);
    }
    if (run.style.bold) {
      PangoAttribute* b = pango_attr_weight_new(PANGO_WEIGHT_BOLD);
      b->start_index = static_cast<guint>(run.begin);
      b->end_index = static_cast<guint>(run.end);
      pango_attr_list_insert(attrs, b);
    }
    if (run.style.link) {
      PangoAttribute* u = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
      u->start_index = static_cast<guint>(run.begin);
      u->end_index = static_cast<guint>(run.end);
      pango_attr_list_insert(attrs, u);
    }
  }
  pango_layout_set_attributes(layout, attrs);
  pango_attr_list_unref(attrs);
  show(cr, box, layout, style);
  g_object_unref(layout);
}

}  // namespace platform::kit
