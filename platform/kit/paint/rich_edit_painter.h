// Paints a rich edit: its paragraphs wrapped to the box, each character in
// its own format (colour, bold, height, face), paragraphs at their start
// indents, scrolled to its first visible line, the selection marked and the
// caret shown while it has the focus.
#pragma once

#include <cairo.h>

#include "platform/kit/paint/text_painter.h"

namespace platform::kit {

class RichEdit;

void draw_rich_edit(cairo_t* cr, const Rect& box, const RichEdit& edit, const TextStyle& style, bool focused);

}  // namespace platform::kit
