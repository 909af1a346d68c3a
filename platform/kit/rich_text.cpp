/*
 * The document keeps one Cell per code point holding the character, its format and its paragraph's
 * indent, so formats and indents move with the text as it is inserted or erased. Text coming in
 * through set_text, replace_selection and append is decoded from UTF-8 and has its line breaks
 * folded to CR before insert() places the cells; text() encodes back to UTF-8. Paragraph bounds
 * are found by scanning for CR, and the indent of the empty paragraph after a final CR, which has
 * no cell, is held in end_indent_. Links are not stored: links() rescans the whole text on each
 * call, and link_at calls it in turn.
 */
#include "platform/kit/rich_text.h"

#include <algorithm>

#include "platform/text/utf8.h"

namespace platform::kit {

// Only the fields set in the change overwrite f; unset optionals leave f's values as they were.
void CharFormatChange::apply_to(CharFormat& f) const {
  if (bold) f.bold = *bold;
  if (height) f.height = *height;
  if (color) f.color = *color;
  if (face) f.face = *face;
}

// Each CR, lone LF and CRLF pair becomes one CR, so "a\r\nb\nc" gives "a\rb\rc" (5 code points);
// the output is never longer than the input, which the reserve relies on.
std::u32string normalize_line_breaks(std::u32string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c == U'\r') {
      out += U'\r';
      // Skipping the LF of a CRLF makes the pair one paragraph break instead of two.
      if (i + 1 < text.size() && text[i + 1] == U'\n') ++i;
    } else if (c == U'\n') {
      out += U'\r';
    } else {
      out += c;
    }
  }
  return out;
}

std::string RichText::text() const { return text(TextRange{0, chars_.size()}); }

std::string RichText::text(TextRange range) const {
  std::string out;
  // The end is clamped to the length, and a start at or past it gives an empty string; indices are
  // code points, each of which may take several UTF-8 bytes.
  std::size_t end = std::min(range.end, chars_.size());
  for (std::size_t i = range.start; i < end; ++i) platform::text::append_utf8(out, chars_[i].ch);
  return out;
}

void RichText::set_text(std::string_view utf8) {
  chars_.clear();
  // Clearing end_indent_ keeps the new text from inheriting the old trailing empty paragraph's
  // indent; the new text gets the default format and indent 0.
  end_indent_.reset();
  insert(0, normalize_line_breaks(platform::text::from_utf8(utf8)), CharFormat{}, 0);
  // The old selection could lie past the new length, so it collapses to the start.
  selection_ = TextRange{0, 0};
}

void RichText::set_selection(std::size_t start, std::size_t end) {
  std::size_t n = chars_.size();
  // A start past the length gives an empty selection at the end; the end is clamped and a reversed
  // pair is swapped, so (5, 2) becomes {2, 5}.
  if (start > n) {
    selection_ = TextRange{n, n};
    return;
  }
  end = std::min(end, n);
  if (end < start) std::swap(start, end);
  selection_ = TextRange{start, end};
}

TextRange RichText::insert(std::size_t pos, std::u32string_view text, const CharFormat& format, int indent) {
  // Every inserted cell shares the same format and indent; the answered range is in code points.
  pos = std::min(pos, chars_.size());
  std::vector<Cell> cells;
  cells.reserve(text.size());
  for (char32_t c : text) cells.push_back(Cell{c, format, indent});
  chars_.insert(chars_.begin() + static_cast<std::ptrdiff_t>(pos), cells.begin(), cells.end());
  return TextRange{pos, pos + text.size()};
}

TextRange RichText::replace_selection(std::string_view utf8, const CharFormatChange* format,
                                      bool respect_limit) {
  TextRange sel = selection_;
  // The format comes from the first selected character, or from the last character when the caret
  // is at the end.
  CharFormat f = format_at(sel.start);
  if (format != nullptr) format->apply_to(f);
  int indent = paragraph_indent_at(sel.start);
  std::u32string text = normalize_line_breaks(platform::text::from_utf8(utf8));
  // The limit counts what remains after the selection is erased: limit 10, length 8, 2 selected
  // leaves 6, so room is 4 and a 7-character paste keeps 4; with no room the selection is only
  // deleted.
  if (respect_limit && limit_ > 0) {
    std::size_t remaining = chars_.size() - (sel.end - sel.start);
    std::size_t room = limit_ > remaining ? limit_ - remaining : 0;
    if (text.size() > room) text.resize(room);
  }
  chars_.erase(chars_.begin() + static_cast<std::ptrdiff_t>(sel.start),
               chars_.begin() + static_cast<std::ptrdiff_t>(sel.end));
  TextRange r = insert(sel.start, text, f, indent);
  selection_ = TextRange{r.end, r.end};
  return r;
}

TextRange RichText::append(std::string_view utf8, const CharFormatChange& format,
                           std::optional<int> start_indent) {
  // Appended text continues the last character's format (the default on an empty document), with
  // the change applied on top.
  CharFormat f = chars_.empty() ? CharFormat{} : chars_.back().format;
  format.apply_to(f);
  // This is the last paragraph's indent, or end_indent_ when the text ends with a CR.
  int indent = paragraph_indent_at(chars_.size());
  TextRange r = insert(chars_.size(), normalize_line_breaks(platform::text::from_utf8(utf8)), f, indent);
  // Only the paragraph where the text begins gets start_indent; paragraphs that start after a CR
  // inside the text keep the indent taken above.
  if (start_indent) set_paragraph_indent(TextRange{r.start, r.start}, *start_indent);
  return r;
}

void RichText::apply_format(TextRange range, const CharFormatChange& change) {
  std::size_t end = std::min(range.end, chars_.size());
  for (std::size_t i = range.start; i < end; ++i) change.apply_to(chars_[i].format);
}

// Walks back to just after the previous CR, so a CR belongs to the paragraph it ends; in "ab\rcd"
// position 4 gives 3 and position 2 gives 0.
std::size_t RichText::paragraph_start(std::size_t pos) const {
  pos = std::min(pos, chars_.size());
  while (pos > 0 && chars_[pos - 1].ch != U'\r') --pos;
  return pos;
}

std::size_t RichText::paragraph_end(std::size_t pos) const {
  while (pos < chars_.size() && chars_[pos].ch != U'\r') ++pos;
  return pos < chars_.size() ? pos + 1 : pos;  // includes its CR
}

// Covers the paragraph of the range's start through the one holding its last character; in
// "ab\rcd\ref" the range {1, 4} changes cells 0 to 5 and leaves "ef" alone.
void RichText::set_paragraph_indent(TextRange range, int twips) {
  std::size_t from = paragraph_start(range.start);
  std::size_t last = std::max(range.start, range.end > range.start ? range.end - 1 : range.start);
  std::size_t to = paragraph_end(std::min(last, chars_.size()));
  for (std::size_t i = from; i < to && i < chars_.size(); ++i) chars_[i].indent = twips;
  // The empty paragraph after a final CR keeps its indent for text appended later.
  if (paragraph_start(range.end) == chars_.size()) end_indent_ = twips;
}

// Past the end the last character's format is answered, so text typed at the end continues it.
CharFormat RichText::format_at(std::size_t pos) const {
  if (chars_.empty()) return CharFormat{};
  if (pos >= chars_.size()) return chars_.back().format;
  return chars_[pos].format;
}

// An empty final paragraph uses end_indent_ when set, else the indent of the CR before it; an
// empty document answers 0.
int RichText::paragraph_indent_at(std::size_t pos) const {
  std::size_t start = paragraph_start(pos);
  if (start < chars_.size()) return chars_[start].indent;
  if (end_indent_) return *end_indent_;
  return start > 0 ? chars_[start - 1].indent : 0;
}

// Counts paragraphs (CR count plus one), so an empty document has 1 and a trailing CR adds an
// empty line.
std::size_t RichText::line_count() const {
  std::size_t n = 1;
  for (const Cell& c : chars_) {
    if (c.ch == U'\r') ++n;
  }
  return n;
}

namespace {

// Only ASCII capitals in s are folded, so the prefixes must be written in lowercase.
bool starts_with_at(const std::u32string& s, std::size_t i, std::u32string_view prefix) {
  if (i + prefix.size() > s.size()) return false;
  for (std::size_t k = 0; k < prefix.size(); ++k) {
    char32_t c = s[i + k];
    if (c >= U'A' && c <= U'Z') c = c - U'A' + U'a';
    if (c != prefix[k]) return false;
  }
  return true;
}

// Any control, space or non-ASCII code point, or one of the listed characters, ends an address.
bool url_char(char32_t c) {
  if (c <= 0x20 || c >= 0x7F) return false;
  return c != U'<' && c != U'>' && c != U'"' && c != U'{' && c != U'}' && c != U'|' && c != U'\\' &&
         c != U'^' && c != U'`';
}

}  // namespace

std::vector<TextRange> RichText::links() const {
  std::vector<TextRange> out;
  if (!auto_url_) return out;
  std::u32string s;
  s.reserve(chars_.size());
  for (const Cell& c : chars_) s += c.ch;
  static constexpr std::u32string_view prefixes[] = {U"http://", U"https://", U"ftp://", U"www.",
                                                     U"mailto:"};
  std::size_t i = 0;
  while (i < s.size()) {
    bool boundary = i == 0 || !url_char(s[i - 1]);
    std::size_t matched = 0;
    if (boundary) {
      for (auto p : prefixes) {
        if (starts_with_at(s, i, p)) {
          matched = p.size();
          break;
        }
      }
    }
    if (matched == 0) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < s.size() && url_char(s[end])) ++end;
    // Trailing punctuation belongs to the sentence, not the address.
    while (end > i + matched) {
      char32_t c = s[end - 1];
      if (c == U'.' || c == U',' || c == U';' || c == U':' || c == U'!' || c == U'?' || c == U')' ||
          c == U'\'' || c == U']')
        --end;
      else
        break;
    }
    if (end > i + matched) out.push_back(TextRange{i, end});
    // Scanning resumes after the address, so nothing inside it is matched again.
    i = std::max(end, i + 1);
  }
  return out;
}

// The first detected range holding pos is answered; the end is exclusive, so the position just
// after a link misses it.
std::optional<TextRange> RichText::link_at(std::size_t pos) const {
  for (const TextRange& r : links()) {
    if (pos >= r.start && pos < r.end) return r;
  }
  return std::nullopt;
}

}  // namespace platform::kit
