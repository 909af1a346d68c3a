// The kit's text markup, parsed to plain text plus style runs, inline images
// and gaps (for tests and for a later drawing backend).
//
// Tags (also in the brace form "{c #F27D30}" ... "{/c}", closed by "}"):
//   <b> </b>             bold
//   <c #RRGGBB> </c>     colour; also "#0xRRGGBB" and "#AARRGGBB"
//   <f n> </f>           font n of the window
//   <a> </a>, <a url>    link look (and target)
//   <p> <p n> </p>       paragraph with n px spacing; starts a new line
//   <n>                  new line ("\n" in the plain text)
//   <x n>                n px blank
//   <i file>             inline image; <i file count index>: frame `index`
//                        of an image cut into `count` equal frames
// Unknown tags, malformed arguments and tags cut by the end of the text stay
// in the plain text as written; the parser never reads past the end. A
// closing tag without its opening tag is dropped. Image files resolve only
// inside the skin folder: absolute paths and ".." are refused (the image
// stays in the result with an empty path).
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kit/attribute_value.h"

namespace platform::kit {

struct MarkupStyle {
  bool bold = false;
  std::optional<Color> color;
  int font = -1;
  bool link = false;
  std::string link_target;
  int paragraph_spacing = -1;  // -1 outside a paragraph
  friend bool operator==(const MarkupStyle&, const MarkupStyle&) = default;
};

// A run of plain text [begin, end) (byte offsets) in one style.
struct MarkupRun {
  std::size_t begin = 0;
  std::size_t end = 0;
  MarkupStyle style;
};

struct MarkupImage {
  std::size_t position = 0;  // byte offset in the plain text
  std::string file;          // as written
  std::filesystem::path path;  // resolved in the skin folder; empty when refused
  int frames = 1;
  int frame = 0;
};

struct MarkupGap {
  std::size_t position = 0;
  int width = 0;
};

struct MarkupText {
  std::string plain;
  std::vector<MarkupRun> runs;
  std::vector<MarkupImage> images;
  std::vector<MarkupGap> gaps;
  // The style of the run holding byte `pos` (default style when none).
  MarkupStyle style_at(std::size_t pos) const;
};

MarkupText parse_markup(std::string_view text, const std::filesystem::path& skin_folder = {});

// The file inside the skin folder, or nullopt for an empty, absolute or
// escaping name ("..", a leading "/" or "\", a drive letter).
std::optional<std::filesystem::path> resolve_in_skin_folder(const std::filesystem::path& folder,
                                                            std::string_view file);

}  // namespace platform::kit
