// How the kit's texts are laid out, and the one measure the kit asks of its
// painter (platform/kit/paint) before anything is drawn: the size of a text.
#pragma once

#include <string_view>

#include "platform/kit/attribute_value.h"
#include "platform/kit/window_skin.h"

namespace platform::kit {

enum class TextAlign { left, center, right };
enum class TextVAlign {
  automatic,
  top,
  center,
  bottom
};  // automatic: one line centred, several from the top
enum class TextLines { automatic, single, multi };

struct TextStyle {
  FontSpec font;
  Color color = 0xFF000000;
  TextAlign align = TextAlign::left;
  TextVAlign valign = TextVAlign::automatic;
  TextLines lines = TextLines::automatic;
  bool end_ellipsis = false;  // a cut line ends with "…"
};

// The size of the text laid out as the style says (multi-line styles wrap at
// `width`, others keep their lines), without a surface of one's own.
Size measure_text(std::string_view utf8, const TextStyle& style, int width);

}  // namespace platform::kit
