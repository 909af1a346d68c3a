/*
 * Tests Autostart, which writes, queries and deletes a desktop entry named after kEntry's first
 * field. The entry lives in the autostart folder under XDG_CONFIG_HOME, or in a folder given to
 * the constructor. The tests also cover the Exec quoting helpers the entry relies on. ConfigHome
 * redirects XDG_CONFIG_HOME for one test and restores it when destroyed.
 */
#include "platform/system/autostart.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/system/desktop_entry_exec.h"
#include "tests/support/temp_folder.h"

namespace {

using platform::system::Autostart;
using platform::system::AutostartDelete;
using platform::system::AutostartQuery;
using platform::system::AutostartSet;

// The first string becomes the file name, so the entry file is Tolvane_Ostrel.desktop.
constexpr platform::system::AutostartEntry kEntry{"Tolvane_Ostrel", "Tolvane"};
using platform::system::first_exec_argument;
using platform::system::quote_exec_argument;
using tolvane_test::read_file;
using tolvane_test::TempFolder;

// Points XDG_CONFIG_HOME at a folder for the test's time.
class ConfigHome {
 public:
  explicit ConfigHome(const std::filesystem::path& folder) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Whether the variable existed is saved separately, so the destructor can unset it again
    // instead of setting it to an empty value.
    had_ = old != nullptr;
    if (had_) saved_ = old;
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  }
  ~ConfigHome() {
    if (had_) {
      setenv("XDG_CONFIG_HOME", saved_.c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
  }

 private:
  bool had_ = false;
  std::string saved_;
};

TEST(Autostart, SetQueryDeleteInTheUsersConfigFolder) {
  TempFolder dir;
  const auto home = dir / "my config";
  ConfigHome env(home);
  const Autostart autostart(kEntry);
  EXPECT_EQ(autostart.entry_file(), home / "autostart" / "Tolvane_Ostrel.desktop");

  EXPECT_EQ(autostart.query(), AutostartQuery::absent);
  // With no folder yet, remove reports cannot_open. Once the folder exists and only the file is
  // gone, it reports cannot_delete, as the end of this test shows.
  EXPECT_EQ(autostart.remove(), AutostartDelete::cannot_open) << "no folder yet";

  // The blanks in the path require quoting, and program() must read the same path back from the
  // Exec line.
  const auto program = dir / "Program Files" / "Tol vane" / "tolvane";
  EXPECT_EQ(autostart.set(program), AutostartSet::written);
  EXPECT_EQ(autostart.query(), AutostartQuery::present);
  EXPECT_EQ(autostart.program(), program);
  const std::string entry = read_file(autostart.entry_file());
  EXPECT_NE(entry.find("[Desktop Entry]\n"), std::string::npos);
  EXPECT_NE(entry.find("Type=Application\n"), std::string::npos);
  EXPECT_NE(entry.find("Exec=\"" + program.string() + "\"\n"), std::string::npos) << entry;

  EXPECT_EQ(autostart.set(program), AutostartSet::written) << "writing again replaces";
  EXPECT_EQ(autostart.remove(), AutostartDelete::deleted);
  EXPECT_EQ(autostart.query(), AutostartQuery::absent);
  EXPECT_EQ(autostart.remove(), AutostartDelete::cannot_delete) << "deleting an absent entry";
}

TEST(Autostart, FolderThatCannotBeUsed) {
  TempFolder dir;
  tolvane_test::write_file(dir / "autostart", "not a folder");
  // A regular file standing where the folder should be makes query, set and remove all report
  // cannot_open.
  const Autostart autostart(kEntry, dir / "autostart");
  EXPECT_EQ(autostart.query(), AutostartQuery::cannot_open);
  EXPECT_EQ(autostart.set("/opt/tolvane/tolvane"), AutostartSet::cannot_open);
  EXPECT_EQ(autostart.remove(), AutostartDelete::cannot_open);

  const Autostart good(kEntry, dir / "good");
  // A line break cannot be quoted, so set refuses it and writes nothing, leaving query at absent.
  EXPECT_EQ(good.set("/opt/tol\nvane"), AutostartSet::cannot_write) << "a line break cannot be in Exec";
  EXPECT_EQ(good.query(), AutostartQuery::absent);
}

TEST(Autostart, ExecQuotingRoundTrips) {
  struct Case {
    const char* path;
    const char* in_file;
  };
  // Quoting wraps the path in double quotes and puts a backslash before each ", $ and `. Each
  // backslash becomes four, one doubling for the entry's string escapes and one for Exec quoting.
  // % is doubled because it starts field codes. Non-ASCII text passes unchanged.
  const Case cases[] = {
      {"/opt/tolvane/tolvane", "\"/opt/tolvane/tolvane\""},
      {"/home/a b/tolvane", "\"/home/a b/tolvane\""},
      {"/x/\"q\"/t", "\"/x/\\\"q\\\"/t\""},
      {"/x/$HOME/`id`", "\"/x/\\$HOME/\\`id\\`\""},
      {"/x\\y", "\"/x\\\\\\\\y\""},
      {"/100%/t", "\"/100%%/t\""},
      {"/汇友/t", "\"/汇友/t\""},
  };
  for (const auto& c : cases) {
    const auto quoted = quote_exec_argument(c.path);
    ASSERT_TRUE(quoted) << c.path;
    EXPECT_EQ(*quoted, c.in_file) << c.path;
    // first_exec_argument undoes the quoting and stops at the first unquoted blank, so trailing
    // arguments such as --flag are ignored.
    EXPECT_EQ(first_exec_argument(*quoted + " --flag"), c.path) << c.path;
  }
  // A tab cannot be quoted. An unquoted argument ends at the first space, and an unclosed quote
  // yields nothing.
  EXPECT_FALSE(quote_exec_argument("/a\tb"));
  EXPECT_EQ(first_exec_argument("/usr/bin/plain %u"), "/usr/bin/plain");
  EXPECT_FALSE(first_exec_argument("\"unterminated"));
}

}  // namespace
