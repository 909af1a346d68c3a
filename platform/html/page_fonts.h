// Fonts and text measurements of page layout, in one place: a font is made
// once per face list, pixel size, weight and style and kept for the process;
// a text's width is measured once per font. Measuring and drawing reuse one
// pango layout per thread instead of a new one per call. Any thread.
#pragma once

#include <cairo.h>

#include <string_view>

namespace platform::html {

struct PageFont;

struct PageFontMetrics {
  int ascent = 0, descent = 0, height = 0, x_height = 0;
};

// The font for a CSS face list (its first name's families as the kit maps
// them, with the Chinese fallback), a pixel size (clamped to a sane range), a CSS weight and
// italic or not. Kept for the process; never freed by the caller.
const PageFont* page_font(std::string_view face, int size, int weight, bool italic);
PageFontMetrics page_font_metrics(const PageFont& font);
// The width in pixels of a one-line text.
int page_text_width(const PageFont& font, std::string_view utf8);
// Loads the fonts pages use most (the default face and SimSun's stand-in,
// 11 to 16 pixels, normal and bold), once for the process: the first page
// laid out does not wait for them, nor count their loading in its time
// limit. Later calls return at once.
void warm_page_fonts();
// Draws a one-line text with its top left at (x, y) in the current source.
void draw_page_text(cairo_t* cr, const PageFont& font, std::string_view utf8, double x, double y);

}  // namespace platform::html
