/*
 * Maps one skin attribute onto a TextFormat field and answers whether the name was a text-layout
 * one, so a caller can hand other names to its own handlers.
 */
#include "platform/kit/text_format.h"

#include "platform/kit/attribute_value.h"

namespace platform::kit {

bool apply_text_format_attribute(TextFormat& f, std::string_view name, std::string_view value) {
  if (name == "align") {
    // An unknown word still counts as handled and leaves the alignment as it was; valign below
    // behaves the same way.
    if (value == "left")
      f.align = TextFormat::Align::left;
    else if (value == "center")
      f.align = TextFormat::Align::center;
    else if (value == "right")
      f.align = TextFormat::Align::right;
    return true;
  }
  if (name == "valign") {
    if (value == "top")
      f.valign = TextFormat::VAlign::top;
    else if (value == "vcenter" || value == "center")
      f.valign = TextFormat::VAlign::center;
    else if (value == "bottom")
      f.valign = TextFormat::VAlign::bottom;
    return true;
  }
  // When the value is not a boolean, lines and end_ellipsis stay unchanged. Note the asymmetry:
  // multiline="false" forces single, but singleline="false" returns to automatic.
  const auto on = parse_bool_value(value);
  if (name == "multiline" || name == "wordbreak") {
    if (on) f.lines = *on ? TextFormat::Lines::multi : TextFormat::Lines::single;
    return true;
  }
  if (name == "singleline") {
    if (on) f.lines = *on ? TextFormat::Lines::single : TextFormat::Lines::automatic;
    return true;
  }
  if (name == "endellipsis") {
    if (on) f.end_ellipsis = *on;
    return true;
  }
  return false;
}

}  // namespace platform::kit
