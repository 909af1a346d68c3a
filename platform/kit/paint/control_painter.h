// Paints a window's control tree with cairo: background colours and images,
// state images of buttons and options (normal, hot, pushed, disabled,
// selected; source rectangles and nine-slice corners), texts with the skin's
// fonts, markup, edits with their caret, lists, combos and borders; children
// clipped to their parent. Hidden controls paint nothing.
//
// Browser panes paint their background and then their page and scroll bar
// (BrowserPane::paint_page; the page comes from the content factory).
#pragma once

#include <cairo.h>

#include "platform/kit/attribute_value.h"

namespace platform::kit {

class PaintManager;

// Paints the manager's tree (laid out first) into cr, whose origin is the
// window's client origin; only the part inside `dirty` changes.
void paint_window(cairo_t* cr, PaintManager& manager, const Rect& dirty);

}  // namespace platform::kit
