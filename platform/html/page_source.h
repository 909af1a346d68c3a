// The text of a page as UTF-8. A page's charset: the one its meta or XML
// declaration names (gbk, gb2312, gb18030 or utf-8) wins; else a UTF-8
// byte-order mark; else bytes that are valid UTF-8 are UTF-8 and anything
// else is GBK (pages written in GBK without a declaration).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::html {

enum class PageCharset { utf8, gbk };

// The charset the page declares in its first bytes; nullopt when it names
// none of the two (or another one).
std::optional<PageCharset> declared_charset(std::string_view page);
// The charset the page is read in, by the rule above.
PageCharset page_charset(std::string_view page);
// The page's text in UTF-8 (without a byte-order mark).
std::string page_to_utf8(std::string_view page);
// Reads a local page file; nullopt when it can't be read.
std::optional<std::string> read_local_page(const std::filesystem::path& file);

}  // namespace platform::html
