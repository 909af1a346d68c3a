// What a click on a link of a page in a pane does. Web links (http, https)
// open in the user's browser; on a web page relative links resolve against
// the page's address and so open there too. On a local page, a link to a
// local file inside the page's link root navigates the pane (the program
// folder; for pages generated from downloaded feeds, their own "info"
// folder). Everything else (javascript:, mailto:, file: outside the root,
// control characters) is refused. A link to a place in the same page does
// nothing.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/kit/browser_pane.h"

namespace platform::html {

struct PageOrigin {
  std::string web_address;          // the page's http(s) address; empty for a local page
  std::filesystem::path folder;     // a local page's folder
  std::filesystem::path link_root;  // local links must lie inside it
};

platform::kit::PaneLink link_from_page(const PageOrigin& page, std::string_view href);

// Whether the file lies inside the folder (both absolute and canonical).
bool lies_within(const std::filesystem::path& file, const std::filesystem::path& folder);

}  // namespace platform::html
