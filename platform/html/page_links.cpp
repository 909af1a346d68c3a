#include "platform/html/page_links.h"

#include <algorithm>

#include "platform/html/web_address.h"
#include "platform/text/link_check.h"

namespace platform::html {
namespace fs = std::filesystem;
using platform::kit::PaneLink;

// Compares normalised components. The file lies within when the whole folder matched, or when only
// the folder's trailing empty component is left: folder /a/b/ against /a/b/c.html stops at that
// empty part.
bool lies_within(const fs::path& file, const fs::path& folder) {
  auto f = file.lexically_normal(), r = folder.lexically_normal();
  auto [ri, fi] = std::mismatch(r.begin(), r.end(), f.begin(), f.end());
  return ri == r.end() || (std::next(ri) == r.end() && ri->empty());
}

PaneLink link_from_page(const PageOrigin& page, std::string_view href) {
  while (!href.empty() && (href.front() == ' ' || href.front() == '\t')) href.remove_prefix(1);
  while (!href.empty() && (href.back() == ' ' || href.back() == '\t')) href.remove_suffix(1);
  if (href.empty() || href.starts_with('#')) return {};
  if (platform::text::has_control_character(href)) return {PaneLink::Kind::refuse, std::string(href)};

  if (!page.web_address.empty()) {
    std::string target = resolve_web_address(page.web_address, href);
    if (platform::text::is_web_link(target)) return {PaneLink::Kind::open_in_browser, std::move(target)};
    return {PaneLink::Kind::refuse, std::string(href)};
  }
  if (platform::text::is_web_link(href)) return {PaneLink::Kind::open_in_browser, std::string(href)};

  std::string path(href);
  if (platform::text::starts_with_nocase(path, "file://")) {
    path.erase(0, 7);
  } else if (platform::text::has_url_scheme(path)) {
    return {PaneLink::Kind::refuse, std::string(href)};
  }
  // The query and fragment are cut before the path names a file, so page.html?x=1 opens page.html.
  if (auto tail = path.find_first_of("?#"); tail != std::string::npos) path.resize(tail);
  std::replace(path.begin(), path.end(), '\\', '/');
  if (path.empty()) return {};
  std::error_code ec;
  fs::path file =
      fs::weakly_canonical(fs::path(path).is_absolute() ? fs::path(path) : page.folder / path, ec);
  if (ec || page.link_root.empty() || !lies_within(file, fs::weakly_canonical(page.link_root, ec)))
    return {PaneLink::Kind::refuse, std::string(href)};
  return {PaneLink::Kind::navigate, file.string()};
}

}  // namespace platform::html
