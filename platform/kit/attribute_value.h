// Parsers for the value forms of skin attributes: "l,t,r,b", "w,h", colours
// ("#AARRGGBB", "#RRGGBB", "0xAARRGGBB"), booleans, integers and image
// descriptions ("file='x.png' source='l,t,r,b'" or a bare file name).
// Every parser is tolerant: a malformed value answers nullopt and the caller
// keeps its previous value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/desktop/geometry.h"

namespace platform::kit {

using Point = platform::desktop::Point;
using Size = platform::desktop::Size;
using Rect = platform::desktop::Rect;

// ARGB colour, 0xAARRGGBB.
using Color = std::uint32_t;

std::optional<int> parse_int_value(std::string_view text);
std::optional<bool> parse_bool_value(std::string_view text);
// "l,t,r,b" (missing trailing numbers are an error).
std::optional<Rect> parse_rect_value(std::string_view text);
// "w,h".
std::optional<Size> parse_size_value(std::string_view text);
// "#AARRGGBB", "#RRGGBB" (opaque), "0xAARRGGBB", "#0xRRGGBB", bare hex digits.
std::optional<Color> parse_color_value(std::string_view text);

// An image reference of a control: the file inside the skin folder and an
// optional source rectangle (right and bottom exclusive).
struct ImageSpec {
  std::string file;
  std::optional<Rect> source;
  std::optional<Rect> dest;  // the part of the control it is drawn into (offsets from its top-left)
  Rect corner;               // the edges kept unscaled (nine-slice); none when zero
  std::string raw;           // the attribute text as given
  bool empty() const { return file.empty(); }
  friend bool operator==(const ImageSpec&, const ImageSpec&) = default;
};
// "file='x.png' source='l,t,r,b' dest='l,t,r,b' corner='l,t,r,b'" (values in
// single or double quotes; other keys are kept out) or "x.png". Parsed once,
// when the skin sets the attribute.
ImageSpec parse_image_value(std::string_view text);

std::string trim_copy(std::string_view text);

}  // namespace platform::kit
