// Pieces of the skins the kit writes itself (message boxes, menus and
// balloons shown on a display): the window's opening
// with the default fonts, and the size a text takes in them.
#pragma once

#include <string>
#include <string_view>

#include "platform/kit/attribute_value.h"
#include "platform/text/xml_escape.h"

namespace platform::kit {

// "<Window size=...>" with font 0 (the default) and font 1 (bold), both the
// skins' usual face at 12 px; the caller closes it with "</Window>".
std::string generated_window_open(Size size, std::string_view extra_attributes = {});
// The size of the text in font 0 (bold: font 1); multi-line texts wrap at `width`.
Size generated_text_size(std::string_view text, int width, bool multiline, bool bold = false);

}  // namespace platform::kit
