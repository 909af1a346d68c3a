/*
 * Tests unzip_archive on an app folder that already holds an old client and a config file.
 * Archives built with zip_fixture are unpacked into app_. The tests check the files written, the
 * Unix modes, the refused entry names, and that any failure leaves the old files and no staging
 * folder. SetUp makes the old state, and expect_old_files_kept asserts it is still intact after a
 * failure.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/package/package_install.h"
#include "tests/platform/package/zip_fixture.h"

namespace {

using platform::system::unzip_archive;
using tolvane_test::read_file;
using tolvane_test::TempFolder;
using tolvane_test::write_file;
using namespace zip_fixture;

class Unzip : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(app_);
    write_file(app_ / "tolvane", "old client");
    // The old client gets mode 0755 so a later test can see whether an entry without Unix
    // attributes keeps the mode of the file it replaces.
    chmod((app_ / "tolvane").c_str(), 0755);
    write_file(app_ / "config.xml", "<Config/>");
  }

  void expect_old_files_kept() {
    EXPECT_EQ(read_file(app_ / "tolvane"), "old client");
    EXPECT_EQ(read_file(app_ / "config.xml"), "<Config/>");
    EXPECT_EQ(names_in(app_), (std::vector<std::string>{"config.xml", "tolvane"}));
    // Only app and package.zip may remain in the temp folder, so any staging or backup folder left
    // next to app fails the check.
    EXPECT_EQ(names_in(dir_.path()), (std::vector<std::string>{"app", "package.zip"})) << "no staging left";
  }

  TempFolder dir_;
  // app_ and zip_ are built from dir_, which must be declared before them so it is constructed
  // first.
  std::filesystem::path app_ = dir_ / "app";
  std::filesystem::path zip_ = dir_ / "package.zip";
};

TEST_F(Unzip, UnpacksFoldersAndKeepsRunBits) {
  make_archive(zip_, {
                         file("tolvane", "new client", 0100755),
                         file("morvask", "updater", 0100750),
                         folder("skin/"),
                         file("skin/blue/login.xml", "<Window/>", 0100644),
                         file("info/images/CacheBg.gif", "GIF89a"),
                         folder("temp/"),
                     });
  const auto result = unzip_archive(zip_, app_);
  ASSERT_TRUE(result.ok) << result.error;
  // Four file entries are written (tolvane, morvask, login.xml, CacheBg.gif). The folder entries
  // are not counted.
  EXPECT_EQ(result.files_written, 4u);
  EXPECT_TRUE(result.refused.empty());
  EXPECT_EQ(read_file(app_ / "tolvane"), "new client");
  // The permission bits come from the entry's Unix mode, so 0100755 gives 0755 and 0100750 gives
  // 0750.
  EXPECT_EQ(mode_of(app_ / "tolvane"), 0755u);
  EXPECT_EQ(mode_of(app_ / "morvask"), 0750u);
  EXPECT_EQ(read_file(app_ / "skin/blue/login.xml"), "<Window/>");
  // This entry carries no Unix mode and replaces no file, so it gets 0644, as readme.txt does in
  // the next test.
  EXPECT_EQ(mode_of(app_ / "info/images/CacheBg.gif"), 0644u);
  EXPECT_TRUE(std::filesystem::is_directory(app_ / "temp"));
  EXPECT_EQ(read_file(app_ / "config.xml"), "<Config/>") << "files not in the archive stay";
  EXPECT_EQ(names_in(dir_.path()), (std::vector<std::string>{"app", "package.zip"})) << "no staging left";
}

TEST_F(Unzip, EntryWithoutUnixModeKeepsTheReplacedFilesMode) {
  make_archive(zip_, {file("tolvane", "new client"), file("readme.txt", "hi")});
  const auto result = unzip_archive(zip_, app_);
  ASSERT_TRUE(result.ok) << result.error;
  // tolvane has no Unix mode in this archive, so it keeps the 0755 of the file it replaced.
  EXPECT_EQ(mode_of(app_ / "tolvane"), 0755u);
  EXPECT_EQ(mode_of(app_ / "readme.txt"), 0644u);
}

TEST_F(Unzip, RefusesUnsafeEntriesAndWritesNothing) {
  // Each archive pairs a harmless first entry with one unsafe second entry. The unsafe entries
  // are: a parent-folder escape, an absolute path, an escape through a subfolder, a backslash
  // escape, and a symlink (type bits 0120000) whose content is its target.
  const std::vector<Member> bad[] = {
      {file("tolvane", "new client", 0100755), file("../x", "slip")},
      {file("tolvane", "new client"), file("/tmp/tolvane-abs-entry", "abs")},
      {file("tolvane", "new client"), file("skin/../../x", "slip")},
      {file("tolvane", "new client"), file("..\\x", "slip")},
      {file("tolvane", "new client"), file("link", "/etc/passwd", 0120777)},
  };
  for (const auto& members : bad) {
    make_archive(zip_, members);
    const auto result = unzip_archive(zip_, app_);
    EXPECT_FALSE(result.ok) << members[1].name;
    ASSERT_EQ(result.refused.size(), 1u) << members[1].name;
    // Exactly the unsafe name is reported, and even the harmless first entry must not be written.
    EXPECT_EQ(result.refused[0], members[1].name);
    EXPECT_NE(result.error.find("refused"), std::string::npos) << result.error;
    expect_old_files_kept();
  }
  // The absolute-path entry must not appear outside app_.
  EXPECT_FALSE(std::filesystem::exists("/tmp/tolvane-abs-entry"));
}

TEST_F(Unzip, CorruptedArchiveLeavesTheOldFiles) {
  make_archive(zip_, {file("tolvane", "new client", 0100755), file("data.bin", std::string(4096, 'Q'))});
  std::string bytes = read_file(zip_);
  const auto at = bytes.find(std::string(64, 'Q'));
  ASSERT_NE(at, std::string::npos);
  // The Q run is 4096 bytes long, so at+100 still lies inside the stored data of data.bin.
  bytes[at + 100] = 'R';  // the stored data no longer matches its checksum
  write_file(zip_, bytes);

  auto result = unzip_archive(zip_, app_);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("data.bin"), std::string::npos) << result.error;
  expect_old_files_kept();

  // Keeping only the first half drops the central directory at the end, so the whole archive is
  // unreadable and the error names it.
  write_file(zip_, bytes.substr(0, bytes.size() / 2));  // truncated: no central directory
  result = unzip_archive(zip_, app_);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("package.zip"), std::string::npos) << result.error;
  expect_old_files_kept();

  std::filesystem::remove(zip_);
  result = unzip_archive(zip_, app_);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("package.zip"), std::string::npos) << result.error;
}

// The entry "skin" is a file but a folder stands there. Replacing it fails, tolvane, which was
// already moved, is restored, and the folder stays.
TEST_F(Unzip, FileWhereAFolderStandsFailsAndRollsBack) {
  std::filesystem::create_directory(app_ / "skin");
  make_archive(zip_, {file("tolvane", "new client"), file("skin", "a file now")});
  const auto result = unzip_archive(zip_, app_);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("skin"), std::string::npos) << result.error;
  EXPECT_EQ(read_file(app_ / "tolvane"), "old client") << "the moved file is put back";
  EXPECT_TRUE(std::filesystem::is_directory(app_ / "skin"));
}

}  // namespace
