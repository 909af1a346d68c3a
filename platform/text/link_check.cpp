/*
 * Tests and shows link text byte by byte in ASCII terms: a case-free prefix test, a
 * control-character scan and escape, and the web-link and URL-scheme checks built on them. Bytes
 * 0x80 and above count as ordinary characters, so UTF-8 text is neither flagged nor escaped.
 */
#include "platform/text/link_check.h"

#include <cstdio>

namespace platform::text {
namespace {

bool is_control(unsigned char c) { return c < 0x20 || c == 0x7F; }
bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

bool starts_with_nocase(std::string_view text, std::string_view lower_prefix) {
  if (text.size() < lower_prefix.size()) return false;
  for (std::size_t i = 0; i < lower_prefix.size(); ++i) {
    char c = text[i];
    // Only the text is folded; an upper-case letter in the prefix can never match.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower_prefix[i]) return false;
  }
  return true;
}

bool has_control_character(std::string_view text) {
  for (unsigned char c : text)
    if (is_control(c)) return true;
  return false;
}

std::string escape_control_characters(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (unsigned char c : text) {
    if (is_control(c)) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      shown += buf;
    } else {
      shown += static_cast<char>(c);
    }
  }
  return shown;
}

bool is_web_link(std::string_view target) {
  std::size_t scheme = 0;
  if (starts_with_nocase(target, "http://"))
    scheme = 7;
  else if (starts_with_nocase(target, "https://"))
    scheme = 8;
  else
    return false;
  return target.size() > scheme && !has_control_character(target);
}

bool has_url_scheme(std::string_view text) {
  const auto colon = text.find(':');
  // colon < 2 turns away ":x" and a drive such as "C:\x"; "ab:" passes.
  if (colon == std::string_view::npos || colon < 2) return false;
  if (!is_ascii_letter(text[0])) return false;
  for (std::size_t i = 1; i < colon; ++i) {
    const char c = text[i];
    if (!is_ascii_letter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

}  // namespace platform::text
