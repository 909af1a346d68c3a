// Texts of controls drawn with pango: the skin's fonts mapped to fontconfig
// families with a Chinese fallback, alignment, padding, ellipsis, and runs
// coloured by the kit's markup.
#pragma once

#include <cairo.h>

#include <string_view>

#include "platform/kit/attribute_value.h"
#include "platform/kit/markup.h"
#include "platform/kit/window_skin.h"

namespace platform::kit {

enum class TextAlign { left, center, right };

struct TextStyle {
  FontSpec font;
  Color color = 0xFF000000;
  TextAlign align = TextAlign::left;
  bool multiline = false;  // wraps at the width; else one line with an ellipsis
};

// The fontconfig family list for a skin face ("宋体" -> a CJK family first).
std::string font_families(std::string_view face);

// Draws the text inside `box` (vertically centred when single-line).
void draw_text(cairo_t* cr, const Rect& box, std::string_view utf8, const TextStyle& style);
// Width in pixels of the text on one line.
int text_width(cairo_t* cr, std::string_view utf8, const TextStyle& style);
// The size of the text laid out as the style says (multi-line styles wrap at
// `width`), without a surface of one's own.
Size measure_text(std::string_view utf8, const TextStyle& style, int width);
// Draws markup: runs with their own colour (links underlined).
void draw_markup(cairo_t* cr, const Rect& box, const MarkupText& markup, const TextStyle& style);

}  // namespace platform::kit
