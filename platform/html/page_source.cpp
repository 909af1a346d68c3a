/*
 * Picks a page's charset and converts its bytes to UTF-8. A declaration in the lowered first 2048
 * bytes wins, then a UTF-8 byte-order mark, then a scan of the whole page for valid UTF-8, with
 * GBK as the fallback. page_to_utf8 converts GBK or strips the mark, and read_local_page feeds a
 * file read in binary into it.
 */
#include "platform/html/page_source.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/text/ascii.h"
#include "platform/text/gbk.h"
#include "platform/text/utf8_sequence.h"

namespace platform::html {

namespace {

constexpr std::size_t kDeclarationScan = 2048;  // charset declarations sit in the head
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

bool valid_utf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto seq = platform::text::detail::utf8_sequence_at(text, at);
    // Any sequence kind other than valid makes the text GBK; an empty page counts as valid UTF-8.
    if (seq.kind != platform::text::detail::SequenceKind::valid) return false;
    at += seq.length;
  }
  return true;
}

}  // namespace

std::optional<PageCharset> declared_charset(std::string_view page) {
  const std::string head =
      platform::text::to_lower_ascii(page.substr(0, std::min(page.size(), kDeclarationScan)));
  // The charset key is searched through first, so when both keys name a known charset, the charset
  // one wins.
  for (std::string_view key : {"charset", "encoding"}) {
    // Every occurrence is tried, so a stray word before the real declaration doesn't end the
    // search.
    for (auto at = head.find(key); at != std::string::npos; at = head.find(key, at + 1)) {
      auto p = at + key.size();
      while (p < head.size() && (head[p] == ' ' || head[p] == '=' || head[p] == '"' || head[p] == '\'')) ++p;
      std::string_view value(head.data() + p, head.size() - p);
      if (value.starts_with("gbk") || value.starts_with("gb2312") || value.starts_with("gb18030"))
        return PageCharset::gbk;
      if (value.starts_with("utf-8") || value.starts_with("utf8")) return PageCharset::utf8;
    }
  }
  return std::nullopt;
}

PageCharset page_charset(std::string_view page) {
  if (auto declared = declared_charset(page)) return *declared;
  if (page.starts_with(kUtf8Mark)) return PageCharset::utf8;
  return valid_utf8(page) ? PageCharset::utf8 : PageCharset::gbk;
}

std::string page_to_utf8(std::string_view page) {
  if (page_charset(page) == PageCharset::gbk) return platform::text::gbk_to_utf8(page);
  if (page.starts_with(kUtf8Mark)) page.remove_prefix(kUtf8Mark.size());
  return std::string(page);
}

std::optional<std::string> read_local_page(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return page_to_utf8(text.str());
}

}  // namespace platform::html
