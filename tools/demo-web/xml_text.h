#pragma once
// Small text helpers shared by the file builders (XML escaping comes from
// platform/text/xml_escape.h): the GBK document wrapper and the date and
// time texts the client's readers expect.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text/xml_escape.h"

namespace tools::demo_web {

// The declaration for a GBK document; the body that follows it is UTF-8 and
// turned into GBK by gbk_document().
inline constexpr std::string_view gbk_declaration = "<?xml version=\"1.0\" encoding=\"gb2312\"?>\n";

// gbk_declaration + body, the whole converted from UTF-8 to GBK bytes.
std::string gbk_document(std::string_view utf8_body);

// "<name>escaped text</name>"
std::string element(std::string_view name, std::string_view text);

// Beijing wall-clock seconds as texts.
std::string beijing_date_text(std::int64_t beijing_seconds);   // "2026-12-16"
std::string beijing_hhmm_text(std::int64_t beijing_seconds);   // "09:05"
std::string beijing_rfc822_text(std::int64_t beijing_seconds); // "Wed, 16 Dec 2026 09:05:00 +0800"

// The host part of absolute links: the request's Host header when it is a
// plain host[:port], else the fallback.
std::string link_host(std::string_view host_header, std::string_view fallback);

}  // namespace tools::demo_web
