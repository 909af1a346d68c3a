// How a control lays its text out, as the skin asks: horizontal and vertical
// alignment, whether it keeps to one line or wraps at its width, and whether
// a cut line ends with an ellipsis. "automatic" leaves the choice to the
// painter (the kind's own alignment; wrapping where the text box is at least
// two lines tall; one line centred vertically, several from the top).
//
// Skin attributes: align="left|center|right", valign="top|vcenter|center|
// bottom", multiline="true" (also wordbreak), singleline="true",
// endellipsis="true".
#pragma once

#include <string_view>

namespace platform::kit {

struct TextFormat {
  enum class Align { automatic, left, center, right };
  enum class VAlign { automatic, top, center, bottom };
  enum class Lines { automatic, single, multi };
  Align align = Align::automatic;
  VAlign valign = VAlign::automatic;
  Lines lines = Lines::automatic;
  bool end_ellipsis = false;
  friend bool operator==(const TextFormat&, const TextFormat&) = default;
};

// Applies one skin attribute; false when the name is not a text-format one.
bool apply_text_format_attribute(TextFormat& format, std::string_view name, std::string_view value);

}  // namespace platform::kit
