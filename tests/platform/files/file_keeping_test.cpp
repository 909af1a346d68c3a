// What the files layer leaves behind and keeps: temporary files of writes
// that a kill cut short, and copies of damaged files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/atomic_file.h"
#include "platform/files/kept_copy.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
namespace ps = platform::system;
using tolvane_test::read_file;
using tolvane_test::TempFolder;
using tolvane_test::write_file;

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A writer killed at random moments of its saves, as the program is when
// the machine goes down: the next start removes what the saves left, and
// only that.
TEST(StaleReplacements, WhatKilledSavesLeftIsRemovedAndNothingElse) {
  TempFolder dir;
  const fs::path file = dir / "config.xml";
  const std::string old_bytes(256 * 1024, 'o'), new_bytes(256 * 1024, 'n');
  write_file(file, old_bytes);
  const std::vector<std::string> others = {".config.xml.tmp-", ".config.xml.tmp-1234567",
                                           "config.xml.tmp-abcdef", ".Setup.ini.tmp-abcdef",
                                           "config.xml.unreadable-20261216-080000"};
  for (const auto& name : others) write_file(dir / name, "not ours");

  int left = 0;
  for (int kill_number = 0; kill_number < 40; ++kill_number) {
    // The child says when its first save is done, so the kill falls among
    // its saves however slowly it starts.
    int saving[2];
    ASSERT_EQ(::pipe(saving), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(saving[0]);
      std::string error;
      ps::replace_file_atomically(file, new_bytes, error);
      const char one = 1;
      (void)::write(saving[1], &one, 1);
      for (;;) ps::replace_file_atomically(file, new_bytes, error);
    }
    ::close(saving[1]);
    char one = 0;
    ASSERT_EQ(::read(saving[0], &one, 1), 1) << "the writer ended before its first save";
    ::close(saving[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(500 + (kill_number * 997) % 20000));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    for (const auto& name : Names(dir.path()))
      if (name.starts_with(".config.xml.tmp-") && name.size() == std::string(".config.xml.tmp-").size() + 6)
        ++left;
    const std::string now = read_file(file);
    ASSERT_TRUE(now == old_bytes || now == new_bytes) << "a torn config.xml after kill " << kill_number;
  }
  EXPECT_GT(left, 0) << "no kill landed inside a save; the test saw nothing";

  EXPECT_GT(ps::remove_stale_temporaries(file), 0u);
  std::vector<std::string> expected = others;
  expected.push_back("config.xml");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(dir.path()), expected);
  EXPECT_EQ(ps::remove_stale_temporaries(file), 0u);
}

TEST(KeptCopy, KeepsTheBytesOnceAndNeverWritesOverACopy) {
  TempFolder dir;
  const fs::path file = dir / "config.xml";
  write_file(file, "<Config><General>");
  write_file(dir / "config.xml.unreadable-1", "someone's file");
  std::string error;

  const auto first = ps::keep_copy_beside(file, "unreadable-", "unreadable-1", error);
  ASSERT_TRUE(first) << error;
  EXPECT_FALSE(first->already);
  EXPECT_EQ(first->path, dir / "config.xml.unreadable-1-2") << "the taken name is left alone";
  EXPECT_EQ(read_file(dir / "config.xml.unreadable-1"), "someone's file");
  EXPECT_EQ(read_file(first->path), "<Config><General>");

  // The file is replaced (as a save does): the copy keeps the old bytes.
  std::string why;
  ASSERT_TRUE(ps::replace_file_atomically(file, "<Config/>", why)) << why;
  EXPECT_EQ(read_file(first->path), "<Config><General>");

  // The same damaged bytes again: no second copy.
  write_file(file, "<Config><General>");
  const auto again = ps::keep_copy_beside(file, "unreadable-", "unreadable-2", error);
  ASSERT_TRUE(again) << error;
  EXPECT_TRUE(again->already);
  EXPECT_EQ(again->path, first->path);

  // Other bytes: a copy of their own.
  write_file(file, "<Config><Gen");
  const auto other = ps::keep_copy_beside(file, "unreadable-", "unreadable-2", error);
  ASSERT_TRUE(other) << error;
  EXPECT_FALSE(other->already);
  EXPECT_EQ(read_file(other->path), "<Config><Gen");
  EXPECT_EQ(Names(dir.path()).size(), 4u);
}

TEST(KeptCopy, AFolderCannotBeKept) {
  TempFolder dir;
  fs::create_directory(dir / "config.xml");
  std::string error;
  EXPECT_FALSE(ps::keep_copy_beside(dir / "config.xml", "unreadable-", "unreadable-1", error));
  EXPECT_NE(error.find("config.xml"), std::string::npos) << error;
}

}  // namespace
