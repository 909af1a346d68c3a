// Texts of controls drawn with pango: the skin's fonts mapped to fontconfig
// families with a Chinese fallback, alignment, padding, ellipsis, and runs
// coloured by the kit's markup.
#pragma once

#include <cairo.h>

#include <string_view>

#include "platform/kit/attribute_value.h"
#include "platform/kit/markup.h"
#include "platform/kit/text_measure.h"
#include "platform/kit/window_skin.h"

namespace platform::kit {

// The fontconfig family list for a skin face ("宋体" -> a CJK family first).
std::string font_families(std::string_view face);

// Draws the text inside `box` (vertically centred when single-line).
void draw_text(cairo_t* cr, const Rect& box, std::string_view utf8, const TextStyle& style);
// Width in pixels of the text on one line.
int text_width(cairo_t* cr, std::string_view utf8, const TextStyle& style);
// Draws markup: runs with their own colour (links underlined).
void draw_markup(cairo_t* cr, const Rect& box, const MarkupText& markup, const TextStyle& style);

}  // namespace platform::kit
