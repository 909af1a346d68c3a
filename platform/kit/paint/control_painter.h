// Paints a window's control tree with cairo: background colours and images,
// state images of buttons and options (normal, hot, pushed, disabled,
// selected; source rectangles and nine-slice corners), texts with the skin's
// fonts, markup, edits with their selection and blinking caret, lists,
// combos and borders; children clipped to their parent. Hidden controls
// paint nothing.
//
// Looks the kit gives where the skin gives none: a disabled control without
// a disabled image or colour has grey text and a lighter face; an option of
// a group without images draws a radio mark before its text; a list row
// under the pointer is tinted.
//
// Browser panes paint their background and then their page and scroll bar
// (BrowserPane::paint_page; the page comes from the content factory).
#pragma once

#include <cairo.h>

#include "platform/kit/attribute_value.h"
#include "platform/kit/paint/text_painter.h"

namespace platform::kit {

class Control;
class PaintManager;

// Paints the manager's tree (laid out first) into cr, whose origin is the
// window's client origin; only the part inside `dirty` changes.
void paint_window(cairo_t* cr, PaintManager& manager, const Rect& dirty);

// The font, colour, alignment and line rules the control's text is drawn with.
TextStyle control_text_style(const Control& c, const PaintManager& m);

}  // namespace platform::kit
