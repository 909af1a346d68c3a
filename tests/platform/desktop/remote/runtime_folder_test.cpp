/*
 * Checks how runtime_folder picks and checks its folder. An override variable named after the
 * identity's suite wins; without it, XDG_RUNTIME_DIR plus the suite name is used. A missing folder
 * is created with mode 0700. Folders that are group- or world-accessible, symlinks, plain files,
 * relative paths or owned by another user throw runtime_error, and so does an empty suite.
 * Environment and identity are process-wide, so tests that change them put them back.
 */
#include "platform/desktop/remote/runtime_folder.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <stdexcept>

#include <gtest/gtest.h>

#include "desktop_test_support.h"
#include "platform/desktop/app_identity.h"

namespace {

using platform::desktop::runtime_folder;

class RuntimeFolderTest : public desktop_test::DesktopFolderTest {};

// lstat reports the symlink itself rather than its target. The mask keeps permission and special
// bits, and a failed lstat leaves zeros.
mode_t mode_of(const std::filesystem::path& p) {
  struct stat st {};
  ::lstat(p.c_str(), &st);
  return st.st_mode & 07777;
}

TEST_F(RuntimeFolderTest, OverrideIsUsedAndMissingFolderIsCreatedPrivate) {
  // Before anything changes, the fixture's folder is the one returned.
  EXPECT_EQ(runtime_folder(), folder());
  auto inner = folder() / "desk";
  ::setenv("TOLVANE_DESKTOP", inner.c_str(), 1);
  EXPECT_EQ(runtime_folder(), inner);
  // The missing "desk" folder was created, owner-only.
  EXPECT_EQ(mode_of(inner), 0700u);
}

TEST_F(RuntimeFolderTest, XdgRuntimeDirIsUsedWithoutOverride) {
  // XDG_RUNTIME_DIR is saved and restored because setenv changes it for the whole process.
  const char* old = std::getenv("XDG_RUNTIME_DIR");
  std::string saved = old ? old : "";
  ::unsetenv("TOLVANE_DESKTOP");
  ::setenv("XDG_RUNTIME_DIR", folder().c_str(), 1);
  // With no override, the suite name is appended to XDG_RUNTIME_DIR.
  EXPECT_EQ(runtime_folder(), folder() / "tolvane");
  EXPECT_EQ(mode_of(folder() / "tolvane"), 0700u);
  if (old)
    ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  else
    ::unsetenv("XDG_RUNTIME_DIR");
}

// The suite of the program's identity names the variable and the folder; a
// program without one has no runtime folder.
TEST_F(RuntimeFolderTest, TheSuiteNamesTheVariableAndTheFolder) {
  const platform::desktop::AppIdentity saved = platform::desktop::app_identity();
  // The fourth field is the suite. "office" makes runtime_folder read OFFICE_DESKTOP.
  platform::desktop::set_app_identity({"", "", "", "office"});
  const auto own = folder() / "office-desk";
  ::setenv("OFFICE_DESKTOP", own.c_str(), 1);
  EXPECT_EQ(runtime_folder(), own) << "TOLVANE_DESKTOP belongs to another suite";
  ::unsetenv("OFFICE_DESKTOP");
  // With an empty suite there is no runtime folder at all.
  platform::desktop::set_app_identity({"", "", "", ""});
  EXPECT_THROW(runtime_folder(), std::runtime_error);
  // Restoring the identity keeps later tests on the usual suite.
  platform::desktop::set_app_identity(saved);
}

// Folders that anybody else could write into, or that are not ours, are refused.
TEST_F(RuntimeFolderTest, UnsafeFoldersAreRefused) {
  struct Case {
    const char* name;
    void (*make)(const std::filesystem::path&);
  };
  // chmod follows mkdir because the umask may strip bits from mkdir's mode. The symlink points at
  // /tmp, a folder others can write into.
  const Case cases[] = {
      {"group-readable",
       [](const std::filesystem::path& p) {
         ::mkdir(p.c_str(), 0750);
         ::chmod(p.c_str(), 0750);
       }},
      {"world-writable",
       [](const std::filesystem::path& p) {
         ::mkdir(p.c_str(), 0777);
         ::chmod(p.c_str(), 0777);
       }},
      {"symlink", [](const std::filesystem::path& p) { ::symlink("/tmp", p.c_str()); }},
      {"plain-file", [](const std::filesystem::path& p) { desktop_test::write_file(p, "x"); }},
  };
  for (const Case& c : cases) {
    auto p = folder() / c.name;
    c.make(p);
    ::setenv("TOLVANE_DESKTOP", p.c_str(), 1);
    EXPECT_THROW(runtime_folder(), std::runtime_error) << c.name;
  }
  ::setenv("TOLVANE_DESKTOP", "relative/folder", 1);
  EXPECT_THROW(runtime_folder(), std::runtime_error);
}

TEST_F(RuntimeFolderTest, FolderOfAnotherUserIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a folder away";
  auto p = folder() / "theirs";
  ::mkdir(p.c_str(), 0700);
  // Giving the folder to a different uid and gid is what needs root.
  ASSERT_EQ(::chown(p.c_str(), 65534, 65534), 0);
  ::setenv("TOLVANE_DESKTOP", p.c_str(), 1);
  try {
    runtime_folder();
    ADD_FAILURE() << "accepted a folder of another user";
  } catch (const std::runtime_error& e) {
    // The refusal must say why, naming another user.
    EXPECT_NE(std::string(e.what()).find("another user"), std::string::npos) << e.what();
  }
}

}  // namespace
