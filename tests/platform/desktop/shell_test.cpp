// The shell's open: only web links reach the opener; the rest is refused.
#include <gtest/gtest.h>

#include <cstdlib>

#include "test_support.h"

using namespace desktop_test;

namespace {

TEST(ShellOpen, OnlyWebLinksWithoutControlCharactersAreAccepted) {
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
  };
  for (const auto& c : cases) EXPECT_EQ(is_openable_link(c.target), c.ok) << c.target;
}

TEST(ShellOpen, AcceptedLinksAreJournaledAndRefusedOnesToo) {
  ::setenv("TOLVANE_NO_OPENER", "1", 1);
  std::size_t mark = journal_mark();
  EXPECT_TRUE(shell_open("https://example.test/news?id=1"));
  EXPECT_FALSE(shell_open("file:///etc/passwd\n"));
  EXPECT_EQ(journal_lines(mark), (std::vector<std::string>{"link: https://example.test/news?id=1",
                                                           "link-refused: file:///etc/passwd\\x0A"}));
  ::unsetenv("TOLVANE_NO_OPENER");
}

}  // namespace
