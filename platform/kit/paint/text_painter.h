// Texts of controls drawn with pango: the skin's fonts mapped to fontconfig
// families with a Chinese fallback, alignment, padding, line breaks and
// wrapping, ellipsis, and runs coloured by the kit's markup.
//
// Lines: "\n" (the markup's <n>) always starts a new line, except in
// single-line texts. A text wraps at its box's width when the style says
// multi, or, when automatic, when the box is at least two lines tall. Chinese
// line breaking keeps closing punctuation (。，、；：？！）」』】 ...) at the
// end of the line before: no line begins with it.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <string_view>

#include "platform/kit/attribute_value.h"
#include "platform/kit/markup.h"
#include "platform/kit/text_measure.h"
#include "platform/kit/window_skin.h"

namespace platform::kit {

// The fontconfig family list for a skin face ("宋体" -> a CJK family first).
std::string font_families(std::string_view face);

// Draws the text inside `box`.
void draw_text(cairo_t* cr, const Rect& box, std::string_view utf8, const TextStyle& style);
// Width in pixels of the text on one line.
int text_width(cairo_t* cr, std::string_view utf8, const TextStyle& style);
// Draws markup: runs with their own colour (links underlined).
void draw_markup(cairo_t* cr, const Rect& box, const MarkupText& markup, const TextStyle& style);

// One line of text as an edit shows it: the height of a line, the x of a
// byte offset (a character boundary) and the character boundary nearest to
// an x (both from the line's start).
int line_height(const TextStyle& style);
int text_x_of(std::string_view utf8, const TextStyle& style, std::size_t byte);
std::size_t text_index_at(std::string_view utf8, const TextStyle& style, int x);

// True for the closing punctuation that no line may begin with.
bool is_closing_punctuation(char32_t c);

}  // namespace platform::kit
