// The text of a page as UTF-8: pages whose meta or XML declaration names GBK
// (gbk, gb2312, gb18030) are converted; all others are taken as UTF-8.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::html {

// Whether the page declares a GBK charset in its first bytes.
bool declares_gbk(std::string_view page);
// The page's text in UTF-8.
std::string page_to_utf8(std::string_view page);
// Reads a local page file; nullopt when it can't be read.
std::optional<std::string> read_local_page(const std::filesystem::path& file);

}  // namespace platform::html
