// Addresses inside web pages: a link or resource address of a page taken
// against the page's own http(s) address, as browsers resolve them.
#pragma once

#include <string>
#include <string_view>

namespace platform::html {

// The absolute address `ref` names on the page at `base` (an http or https
// address): absolute addresses stay as they are; "//host/x", "/x", "?q",
// "#f" and relative paths take the missing parts from `base`, with "." and
// ".." segments resolved.
std::string resolve_web_address(std::string_view base, std::string_view ref);

}  // namespace platform::html
