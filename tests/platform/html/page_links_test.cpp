// Addresses inside pages: resolving against a web page's address, and what
// a click on a link asks the pane to do.
#include <gtest/gtest.h>

#include "platform/html/page_links.h"
#include "platform/html/web_address.h"
#include "tests/platform/kit/test_support.h"

namespace {

using platform::html::link_from_page;
using platform::html::PageOrigin;
using platform::html::resolve_web_address;
using Kind = platform::kit::PaneLink::Kind;
namespace fs = std::filesystem;

// Each reference is resolved against a base that has a port, a query and a fragment. Dot segments
// are removed, a climb above the root stops at the root, "?y=2" keeps the path but replaces the
// query, "#end" keeps the query, an empty reference only drops the fragment, surrounding spaces
// are trimmed, and other schemes come back unchanged.
TEST(WebAddressTest, ReferencesResolveAgainstThePage) {
  const std::string base = "http://web.test:8080/soft/news/page.html?x=1#top";
  const std::pair<std::string, std::string> cases[] = {
      {"img/a.png", "http://web.test:8080/soft/news/img/a.png"},
      {"./a.css", "http://web.test:8080/soft/news/a.css"},
      {"../a.css", "http://web.test:8080/soft/a.css"},
      {"../../../../a.css", "http://web.test:8080/a.css"},
      {"/b/./c/../d.html?q=1#f", "http://web.test:8080/b/d.html?q=1#f"},
      {"//cdn.test/x.png", "http://cdn.test/x.png"},
      {"?y=2", "http://web.test:8080/soft/news/page.html?y=2"},
      {"#end", "http://web.test:8080/soft/news/page.html?x=1#end"},
      {"", "http://web.test:8080/soft/news/page.html?x=1"},
      {" sub/ ", "http://web.test:8080/soft/news/sub/"},
      {"https://other.test/p", "https://other.test/p"},
      {"javascript:void(0)", "javascript:void(0)"},
  };
  // Streaming ref names the failing case.
  for (const auto& [ref, want] : cases) EXPECT_EQ(resolve_web_address(base, ref), want) << ref;
  // A base with no path gets "/" before the relative name, and the base's query does not carry
  // over.
  EXPECT_EQ(resolve_web_address("https://web.test", "a.png"), "https://web.test/a.png");
  EXPECT_EQ(resolve_web_address("https://web.test?q", "a.png"), "https://web.test/a.png");
}

// From a web page, relative links resolve to addresses for the browser, other schemes and a raw
// newline are refused with the href itself as target, and a fragment-only or empty href does
// nothing.
TEST(PageLinksTest, WebPagesOpenWebLinksOnly) {
  PageOrigin web{"https://web.test/news/index.html", {}, {}};
  const std::tuple<std::string, Kind, std::string> cases[] = {
      {"story.html", Kind::open_in_browser, "https://web.test/news/story.html"},
      {"http://other.test/", Kind::open_in_browser, "http://other.test/"},
      {"file:///etc/passwd", Kind::refuse, "file:///etc/passwd"},
      {"javascript:alert(1)", Kind::refuse, "javascript:alert(1)"},
      {"mailto:a@b.test", Kind::refuse, "mailto:a@b.test"},
      {"a\nb.html", Kind::refuse, "a\nb.html"},
      {"#part", Kind::none, ""},
      {"", Kind::none, ""},
  };
  for (const auto& [href, kind, target] : cases) {
    auto link = link_from_page(web, href);
    EXPECT_EQ(link.kind, kind) << href;
    EXPECT_EQ(link.target, target) << href;
  }
}

TEST(PageLinksTest, LocalPagesNavigateInsideTheirRootOnly) {
  kit_test::TempDir dir;
  fs::create_directories(dir.path() / "app" / "info");
  const fs::path app = fs::weakly_canonical(dir.path() / "app");
  // The local origin has no address, the page's folder, and the root that links may not leave.
  PageOrigin local{"", app / "info", app};
  const std::tuple<std::string, Kind, std::string> cases[] = {
      {"next.html", Kind::navigate, (app / "info" / "next.html").string()},
      {"..\\help.html#top", Kind::navigate, (app / "help.html").string()},
      {"file://" + (app / "a.html").string(), Kind::navigate, (app / "a.html").string()},
      {"../../outside.html", Kind::refuse, "../../outside.html"},
      {"/etc/passwd", Kind::refuse, "/etc/passwd"},
      {"https://web.test/", Kind::open_in_browser, "https://web.test/"},
      {"ftp://web.test/", Kind::refuse, "ftp://web.test/"},
      {"JavaScript:x()", Kind::refuse, "JavaScript:x()"},
  };
  for (const auto& [href, kind, target] : cases) {
    auto link = link_from_page(local, href);
    EXPECT_EQ(link.kind, kind) << href;
    EXPECT_EQ(link.target, target) << href;
  }
  // A root that escapes through a link in the folder is still the root.
  fs::create_symlink("/etc", app / "info" / "etc");
  EXPECT_EQ(link_from_page(local, "etc/passwd").kind, Kind::refuse);
}

}  // namespace
