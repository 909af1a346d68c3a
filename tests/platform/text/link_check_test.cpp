/*
 * Checks three link helpers with table-driven cases that print the input on failure. is_web_link
 * is expected to accept http and https targets in any letter case that have something after the
 * scheme and no control characters. has_url_scheme must tell a scheme prefix from drive letters
 * and paths. escape_control_characters must turn control bytes into visible hex escapes.
 */
#include "platform/text/link_check.h"

#include <gtest/gtest.h>

namespace {

using platform::text::escape_control_characters;
using platform::text::has_url_scheme;
using platform::text::is_web_link;

TEST(LinkCheck, OnlyWebLinksWithoutControlCharactersAreWebLinks) {
  struct Case {
    const char* target;
    bool ok;
  };
  const Case cases[] = {
      {"http://127.0.0.1/archives/2501.html", true},
      {"HTTPS://example.test/a?b=1&c=2", true},
      {"http://", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"--help", false},
      {"/usr/bin/xterm", false},
      {"http://a.test/\nrm -rf /", false},
      {"http://a.test/\x7f", false},
      {"http://a.test/\t", false},
  };
  // Tab, newline and DEL each make an otherwise good http link fail, as do non-web schemes and
  // plain paths or options.
  for (const auto& c : cases) EXPECT_EQ(is_web_link(c.target), c.ok) << c.target;
}

TEST(LinkCheck, SchemesAreToldFromDrivesAndPaths) {
  struct Case {
    const char* text;
    bool scheme;
  };
  const Case cases[] = {
      {"javascript:alert(1)", true},
      {"mailto:a@b.test", true},
      {"x-app+v1.2:open", true},
      {"C:\\info\\page.html", false},
      {"/app/info/page.html", false},
      {"info/page.html", false},
      {"1abc:x", false},
      {"a b:c", false},
      {":", false},
  };
  // A scheme must start with a letter and have no space before its colon, so "1abc:x", "a b:c" and
  // a bare ":" fail; "C:" is not taken as a scheme although it has that shape.
  for (const auto& c : cases) EXPECT_EQ(has_url_scheme(c.text), c.scheme) << c.text;
}

TEST(LinkCheck, ControlCharactersAreShownEscaped) {
  // A newline becomes "\x0A" with two uppercase hex digits, and DEL counts as a control byte,
  // while spaces and multi-byte UTF-8 pass through unchanged.
  EXPECT_EQ(escape_control_characters("file:///etc/passwd\n"), "file:///etc/passwd\\x0A");
  EXPECT_EQ(escape_control_characters("a\x01\x7f"
                                      "b 欧"),
            "a\\x01\\x7Fb 欧");
}

}  // namespace
