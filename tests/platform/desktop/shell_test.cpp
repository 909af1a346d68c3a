// The shell's open: only web links reach the opener; the rest is refused
// (the check itself is tested with the text layer).
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/desktop/app_identity.h"
#include "test_support.h"

using namespace desktop_test;

namespace {

TEST(ShellOpen, AcceptedLinksAreJournaledAndRefusedOnesToo) {
  set_app_identity({"Tolvane", "tolvane", "TOLVANE", "tolvane"});
  ::setenv("TOLVANE_NO_OPENER", "1", 1);
  std::size_t mark = journal_mark();
  EXPECT_TRUE(shell_open("https://example.test/news?id=1"));
  EXPECT_FALSE(shell_open("file:///etc/passwd\n"));
  EXPECT_EQ(journal_lines(mark), (std::vector<std::string>{"link: https://example.test/news?id=1",
                                                           "link-refused: file:///etc/passwd\\x0A"}));
  ::unsetenv("TOLVANE_NO_OPENER");
}

}  // namespace
