/*
 * Writes the opening of the skins the kit builds itself and measures text for them. Both functions
 * use the same face and 12 px size, so a measured size matches what font 0 (or bold font 1) draws.
 */
#include "platform/kit/generated_skin.h"

#include "platform/kit/text_measure.h"

namespace platform::kit {

namespace {
constexpr const char* kFace = "宋体";
constexpr int kFontSize = 12;
}  // namespace

std::string generated_window_open(Size size, std::string_view extra_attributes) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Window size=\"" + std::to_string(size.cx) +
                    "," + std::to_string(size.cy) + "\"";
  // Extra attributes are appended verbatim and unescaped, after one space.
  if (!extra_attributes.empty()) out += " " + std::string(extra_attributes);
  out += "><Font id=\"0\" name=\"" + std::string(kFace) + "\" size=\"" + std::to_string(kFontSize) +
         "\" default=\"true\"/><Font id=\"1\" name=\"" + kFace + "\" size=\"" + std::to_string(kFontSize) +
         "\" bold=\"true\"/>";
  return out;
}

Size generated_text_size(std::string_view text, int width, bool multiline, bool bold) {
  TextStyle style;
  style.font.face = kFace;
  style.font.size = kFontSize;
  style.font.bold = bold;
  style.lines = multiline ? TextLines::multi : TextLines::automatic;
  return measure_text(text, style, width);
}

}  // namespace platform::kit
