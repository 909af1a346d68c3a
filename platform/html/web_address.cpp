/*
 * Resolves a link or resource address against a page's http(s) address. The base is split into
 * origin, path and query. Absolute, scheme-relative, empty, fragment and query references are
 * answered directly. Other references join the base's folder before remove_dot_segments collapses
 * "." and ".." segments.
 */
#include "platform/html/web_address.h"

#include <vector>

#include "platform/text/link_check.h"

namespace platform::html {

namespace {

// "a/./b/../c" -> "a/c"; keeps a leading "/" and a trailing one.
std::string remove_dot_segments(std::string_view path) {
  std::vector<std::string_view> kept;
  std::size_t at = 0;
  const bool absolute = path.starts_with('/');
  if (absolute) at = 1;
  bool trailing = false;
  // Runs while at <= size, so a final empty part after a trailing slash is still seen.
  while (at <= path.size()) {
    std::size_t end = path.find('/', at);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(at, end - at);
    const bool last = end == path.size();
    // A last part of ".", ".." or empty asks for a trailing slash: "a/b/.." gives "a/".
    trailing = last && (part == "." || part == ".." || part.empty());
    if (part == "..") {
      // ".." above the root is dropped, so "/../x" gives "/x".
      if (!kept.empty()) kept.pop_back();
    } else if (part != "." && !(part.empty() && !last)) {
      if (!part.empty()) kept.push_back(part);
    }
    at = end + 1;
  }
  std::string out = absolute ? "/" : "";
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) out += '/';
    out += kept[i];
  }
  // With nothing kept the trailing slash is left off: "/a/.." gives "/".
  if (trailing && !kept.empty()) out += '/';
  return out;
}

}  // namespace

std::string resolve_web_address(std::string_view base, std::string_view ref) {
  while (!ref.empty() && (ref.front() == ' ' || ref.front() == '\t')) ref.remove_prefix(1);
  while (!ref.empty() && (ref.back() == ' ' || ref.back() == '\t')) ref.remove_suffix(1);
  if (platform::text::has_url_scheme(ref)) return std::string(ref);

  const std::size_t scheme_end = base.find("://");
  if (scheme_end == std::string_view::npos) return std::string(ref);
  const std::string_view scheme = base.substr(0, scheme_end);
  std::size_t path_at = base.find_first_of("/?#", scheme_end + 3);
  if (path_at == std::string_view::npos) path_at = base.size();
  const std::string origin(base.substr(0, path_at));
  std::string_view rest = base.substr(path_at);
  const std::size_t query_at = rest.find_first_of("?#");
  const std::string_view base_path = rest.substr(0, query_at);

  // Scheme-relative: "//cdn/x" on an https page becomes "https:" + "//cdn/x".
  if (ref.starts_with("//")) return std::string(scheme) + ":" + std::string(ref);
  if (ref.empty()) return std::string(base.substr(0, base.find('#')));
  if (ref.starts_with('#')) return std::string(base.substr(0, base.find('#'))) + std::string(ref);
  if (ref.starts_with('?'))
    return origin + std::string(base_path.empty() ? "/" : base_path) + std::string(ref);

  const std::size_t ref_query = ref.find_first_of("?#");
  const std::string_view ref_path = ref.substr(0, ref_query);
  const std::string_view ref_tail = ref_query == std::string_view::npos ? "" : ref.substr(ref_query);
  std::string path;
  if (ref_path.starts_with('/')) {
    path = std::string(ref_path);
  } else {
    // A relative path joins the base path up to its last slash: base path "/a/b.html" with "../c"
    // gives "/a/../c", then "/c".
    const std::size_t slash = base_path.rfind('/');
    path =
        (slash == std::string_view::npos ? std::string("/") : std::string(base_path.substr(0, slash + 1))) +
        std::string(ref_path);
  }
  return origin + remove_dot_segments(path) + std::string(ref_tail);
}

}  // namespace platform::html
