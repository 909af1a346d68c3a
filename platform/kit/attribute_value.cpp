/*
 * Turns skin attribute text into integers, booleans, rectangles, sizes, colours and image specs,
 * answering nullopt (or a spec with no file) for text it does not take. Every parser trims blanks
 * first. Rectangles and sizes split on commas and run the integer parser on each part, and image
 * specs run the rectangle parser on their quoted values.
 */
#include "platform/kit/attribute_value.h"

#include <cctype>
#include <vector>

#include "platform/text/ascii.h"
#include "platform/text/number_parse.h"

namespace platform::kit {

std::string trim_copy(std::string_view text) { return std::string(platform::text::trim(text)); }

std::optional<int> parse_int_value(std::string_view text) {
  std::string t = trim_copy(text);
  if (t.empty()) return std::nullopt;
  auto parsed = platform::text::parse_int(t);
  // The whole trimmed text must be consumed, so "12px" is refused. Values beyond ±1,000,000,000
  // are refused too, which keeps the cast to int in range.
  if (!parsed.ok || parsed.used != t.size()) return std::nullopt;
  if (parsed.value > 1000000000LL || parsed.value < -1000000000LL) return std::nullopt;
  return static_cast<int>(parsed.value);
}

std::optional<bool> parse_bool_value(std::string_view text) {
  std::string t = trim_copy(text);
  if (t == "true" || t == "1") return true;
  if (t == "false" || t == "0") return false;
  return std::nullopt;
}

namespace {

std::optional<std::vector<int>> parse_int_list(std::string_view text, std::size_t count) {
  std::vector<int> out;
  std::size_t start = 0;
  // Reads at most `count` parts. "1,2,3" for four stops at the missing comma with three and fails
  // the size check, while anything after the fourth comma of "1,2,3,4,5" is not looked at. An
  // empty part such as in "1,,2" fails the integer parse.
  while (out.size() < count) {
    std::size_t comma = text.find(',', start);
    std::string_view part =
        text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    auto v = parse_int_value(part);
    if (!v) return std::nullopt;
    out.push_back(*v);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (out.size() != count) return std::nullopt;
  return out;
}

}  // namespace

std::optional<Rect> parse_rect_value(std::string_view text) {
  auto v = parse_int_list(text, 4);
  if (!v) return std::nullopt;
  return Rect{(*v)[0], (*v)[1], (*v)[2], (*v)[3]};
}

std::optional<Size> parse_size_value(std::string_view text) {
  auto v = parse_int_list(text, 2);
  if (!v) return std::nullopt;
  return Size{(*v)[0], (*v)[1]};
}

std::optional<Color> parse_color_value(std::string_view text) {
  std::string t = trim_copy(text);
  std::string_view s = t;
  if (!s.empty() && s.front() == '#') s.remove_prefix(1);
  if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s.remove_prefix(2);
  // Counts the digits after the '#' and "0x" prefixes are stripped: "#0xFF" leaves two and is
  // refused.
  if (s.size() != 6 && s.size() != 8) return std::nullopt;
  Color value = 0;
  for (char ch : s) {
    int d;
    if (ch >= '0' && ch <= '9') d = ch - '0';
    else if (ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
    else if (ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
    else return std::nullopt;
    value = (value << 4) | static_cast<Color>(d);
  }
  // Six digits carry no alpha, so they are made opaque: "#336699" gives 0xFF336699.
  if (s.size() == 6) value |= 0xFF000000u;
  return value;
}

ImageSpec parse_image_value(std::string_view text) {
  ImageSpec spec;
  spec.raw = std::string(text);
  std::string t = trim_copy(text);
  // Without any '=', the whole trimmed text is taken as the file name.
  if (t.find('=') == std::string::npos) {
    spec.file = t;
    return spec;
  }
  // key='value' pairs separated by blanks.
  std::size_t i = 0;
  while (i < t.size()) {
    while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i]))) ++i;
    std::size_t eq = t.find('=', i);
    if (eq == std::string::npos) break;
    std::string key = trim_copy(std::string_view(t).substr(i, eq - i));
    std::size_t q = eq + 1;
    while (q < t.size() && std::isspace(static_cast<unsigned char>(t[q]))) ++q;
    // An unquoted value or a missing closing quote ends the scan, and the keys read so far are
    // kept. Unknown keys are skipped.
    if (q >= t.size() || (t[q] != '\'' && t[q] != '"')) break;
    char quote = t[q];
    std::size_t end = t.find(quote, q + 1);
    if (end == std::string::npos) break;
    std::string value = t.substr(q + 1, end - q - 1);
    if (key == "file") spec.file = value;
    else if (key == "source") spec.source = parse_rect_value(value);
    else if (key == "dest")
      spec.dest = parse_rect_value(value);
    else if (key == "corner")
      spec.corner = parse_rect_value(value).value_or(Rect{});
    i = end + 1;
  }
  return spec;
}

}  // namespace platform::kit
