// What painting and measuring text hold and no longer need, given back to
// the system: the pages of the font files the glyphs were read from (cairo
// keeps the glyphs it drew, pango the metrics it measured; a later new glyph
// maps its pages again) and the heap's free pages.
#pragma once

namespace platform::kit {

void release_paint_memory();

}  // namespace platform::kit
