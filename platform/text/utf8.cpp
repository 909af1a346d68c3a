/*
 * Converts between UTF-8 and code points, and cuts UTF-8 on character boundaries. Decoding relies
 * on utf8_sequence_at, so each sequence passes the overlong, surrogate and range checks before its
 * bits are joined. The boundary helpers only look for bytes that are not continuations and do not
 * validate.
 */
#include "platform/text/utf8.h"

#include "platform/text/utf8_sequence.h"

namespace platform::text {
namespace {

bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

void append_utf8(std::string& out, char32_t cp) {
  // For example, 0xD800 and 0x110000 are both written as EF BF BD.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string to_utf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) append_utf8(out, c);
  return out;
}

std::u32string from_utf8(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const auto seq = detail::utf8_sequence_at(utf8, pos);
    if (seq.kind != detail::SequenceKind::valid) {
      out += U'\uFFFD';
      // Moving on by one byte means an invalid or cut-short sequence gives one U+FFFD per byte: E4
      // B8 at the end gives two.
      ++pos;
      continue;
    }
    const unsigned char lead = static_cast<unsigned char>(utf8[pos]);
    // The lead byte carries 7, 5, 4 or 3 payload bits by length, and each continuation byte adds
    // 6.
    char32_t cp = seq.length == 1   ? lead
                  : seq.length == 2 ? (lead & 0x1F)
                  : seq.length == 3 ? (lead & 0x0F)
                                    : (lead & 0x07);
    for (std::size_t i = 1; i < seq.length; ++i)
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[pos + i]) & 0x3F);
    out += cp;
    pos += seq.length;
  }
  return out;
}

std::size_t last_character_start(std::string_view utf8) {
  if (utf8.empty()) return 0;
  std::size_t i = utf8.size() - 1;
  while (i > 0 && is_continuation(utf8[i])) --i;
  return i;
}

void pop_utf8(std::string& utf8) {
  if (!utf8.empty()) utf8.erase(last_character_start(utf8));
}

std::string_view cut_characters(std::string_view utf8, std::size_t max_characters) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    // Counts lead bytes and cuts just before the (max_characters+1)th one; max_characters 0 gives
    // an empty view.
    if (!is_continuation(utf8[i]) && characters++ == max_characters) return utf8.substr(0, i);
  }
  return utf8;
}

}  // namespace platform::text
