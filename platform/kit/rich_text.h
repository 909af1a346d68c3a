// The document of a rich edit: characters with their formats, paragraphs
// with their start indents, a selection, automatic URL detection and limits.
// No window and no drawing: the rich edit control wraps it.
//
// Positions are character (code point) indices. Paragraphs end with CR
// ("\r"), as the text is read back: "\n" and "\r\n" given to the document
// become "\r".
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::kit {

// Colours here are RGB values 0x00BBGGRR as the rich edit takes them
// (rgb(r, g, b)); heights in twips (1/20 point).
constexpr std::uint32_t rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
         (static_cast<std::uint32_t>(b) << 16);
}

struct CharFormat {
  bool bold = false;
  int height = 0;  // twips; 0 = the control's default
  std::uint32_t color = 0;
  std::string face;  // empty = the control's default
  friend bool operator==(const CharFormat&, const CharFormat&) = default;
};

// A format change: only the fields that are set change.
struct CharFormatChange {
  std::optional<bool> bold{};
  std::optional<int> height{};
  std::optional<std::uint32_t> color{};
  std::optional<std::string> face{};
  void apply_to(CharFormat& f) const;
};

struct TextRange {
  std::size_t start = 0;
  std::size_t end = 0;  // exclusive
  friend bool operator==(const TextRange&, const TextRange&) = default;
};

class RichText {
 public:
  std::size_t length() const { return chars_.size(); }
  std::string text() const;  // UTF-8, paragraphs separated by "\r"
  std::string text(TextRange range) const;
  void set_text(std::string_view utf8);

  // Selection; end == npos (or any value past the end) means the end, and a
  // start past the end puts an empty selection at the end.
  void set_selection(std::size_t start, std::size_t end);
  TextRange selection() const { return selection_; }
  std::string selected_text() const { return text(selection_); }
  // Replaces the selection with the text in the format of the selection's
  // start (or `format` when given); the caret goes after it. Answers the
  // inserted range. With respect_limit the text limit cuts the insertion.
  TextRange replace_selection(std::string_view utf8, const CharFormatChange* format = nullptr,
                              bool respect_limit = false);
  // Inserts at the end in the given format; the paragraph that receives the
  // text gets the start indent when given. Answers the inserted range.
  TextRange append(std::string_view utf8, const CharFormatChange& format = {},
                   std::optional<int> start_indent = std::nullopt);
  void apply_format(TextRange range, const CharFormatChange& change);
  void apply_format_to_selection(const CharFormatChange& change) { apply_format(selection_, change); }
  // Start indent (twips) of every paragraph the range touches.
  void set_paragraph_indent(TextRange range, int twips);
  CharFormat format_at(std::size_t pos) const;
  int paragraph_indent_at(std::size_t pos) const;
  std::size_t line_count() const;

  // Limit in characters for typed and pasted text; 0 = none.
  void set_limit(std::size_t chars) { limit_ = chars; }
  std::size_t limit() const { return limit_; }

  void set_auto_url_detect(bool on) { auto_url_ = on; }
  bool auto_url_detect() const { return auto_url_; }
  // Ranges of the detected URLs (http://, https://, ftp://, www., mailto:),
  // empty when detection is off.
  std::vector<TextRange> links() const;
  std::optional<TextRange> link_at(std::size_t pos) const;

 private:
  struct Cell {
    char32_t ch;
    CharFormat format;
    int indent;
  };
  TextRange insert(std::size_t pos, std::u32string_view text, const CharFormat& format, int indent);
  std::size_t paragraph_start(std::size_t pos) const;
  std::size_t paragraph_end(std::size_t pos) const;

  std::vector<Cell> chars_;
  TextRange selection_;
  std::size_t limit_ = 0;
  bool auto_url_ = false;
  std::optional<int> end_indent_;
};

std::u32string normalize_line_breaks(std::u32string_view text);

}  // namespace platform::kit
