/*
 * Keeps one pango cairo font map and one recursive mutex for the whole process, both created on
 * first use. Contexts and layouts are handed out on that map. Callers take lock_fonts before
 * new_font_context or new_font_layout, and keep it until those pango objects are released.
 */
#include "platform/kit/paint/font_map.h"

namespace platform::kit {

namespace {

std::recursive_mutex& font_mutex() {
  static auto* m = new std::recursive_mutex;  // never destroyed: threads may paint at exit
  return *m;
}

PangoFontMap* font_map() {
  static PangoFontMap* map = pango_cairo_font_map_new();  // kept for the process
  return map;
}

}  // namespace

std::unique_lock<std::recursive_mutex> lock_fonts() { return std::unique_lock(font_mutex()); }

PangoContext* new_font_context() { return pango_font_map_create_context(font_map()); }

PangoLayout* new_font_layout(cairo_t* cr) {
  PangoContext* context = new_font_context();
  // Copies cr's transform and font options into the context, so measurements match what cr will
  // draw.
  pango_cairo_update_context(cr, context);
  PangoLayout* layout = pango_layout_new(context);
  // The layout keeps its own reference to the context, so dropping ours leaves the layout as its
  // owner.
  g_object_unref(context);
  return layout;
}

}  // namespace platform::kit
