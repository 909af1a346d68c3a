// Paints a rich edit: its paragraphs wrapped to the box, each character in
// its own format (colour, bold, height, face), paragraphs at their start
// indents, scrolled to its first visible line, the selection marked and the
// caret shown while it has the focus. The same layout answers which
// character lies under a point and where the caret is.
#pragma once

#include <cairo.h>

#include <cstddef>

#include "platform/kit/paint/text_painter.h"

namespace platform::kit {

class RichEdit;

void draw_rich_edit(cairo_t* cr, const Rect& box, const RichEdit& edit, const TextStyle& style, bool focused);
// The character position nearest to the point (lines above the box count
// as the first shown line, below it as the last).
std::size_t rich_edit_index_at(const Rect& box, const RichEdit& edit, const TextStyle& style, Point p);
// The caret's place (x, the top and bottom of its line), empty when the
// caret's line is not shown.
Rect rich_edit_caret_rect(const Rect& box, const RichEdit& edit, const TextStyle& style, std::size_t pos);

}  // namespace platform::kit
