#include "platform/html/page_source.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/text/gbk.h"

namespace platform::html {

namespace {
constexpr std::size_t kDeclarationScan = 2048;  // charset declarations sit in the head
}

bool declares_gbk(std::string_view page) {
  std::string head(page.substr(0, std::min(page.size(), kDeclarationScan)));
  std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
  for (std::string_view key : {"charset", "encoding"}) {
    for (auto at = head.find(key); at != std::string::npos; at = head.find(key, at + 1)) {
      auto p = at + key.size();
      while (p < head.size() && (head[p] == ' ' || head[p] == '=' || head[p] == '"' || head[p] == '\'')) ++p;
      std::string_view value(head.data() + p, head.size() - p);
      if (value.starts_with("gbk") || value.starts_with("gb2312") || value.starts_with("gb18030"))
        return true;
    }
  }
  return false;
}

std::string page_to_utf8(std::string_view page) {
  if (declares_gbk(page)) return platform::text::gbk_to_utf8(page);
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
