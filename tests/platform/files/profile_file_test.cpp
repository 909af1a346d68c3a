/*
 * Tests the profile (INI) layer in two ways. write_profile_string and read_profile_string work on
 * a file on disk, while set_profile_value and find_profile_value work on its text in memory. A
 * write rewrites only the line of its key and keeps comments, other sections and existing GBK
 * bytes. Sections and keys match without regard to case, new text is stored as GBK, and reads give
 * it back as UTF-8. Reader and writer pick the same one of doubled keys, reads fall back to a
 * default and are cut to the caller's size, and names a line cannot hold are refused with the file
 * left as it was.
 */
#include "platform/files/profile_file.h"

#include "platform/files/profile_edit.h"
#include "platform/files/profile_lines.h"

#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/text/gbk.h"
#include "tests/support/temp_folder.h"

namespace {

using platform::system::read_profile_string;
using platform::system::write_profile_string;
using tolvane_test::read_file;
using tolvane_test::TempFolder;
using tolvane_test::write_file;

TEST(ProfileFile, WriteKeepsOtherLinesAndCommentsAndStoresGbk) {
  TempFolder dir;
  const auto file = dir / "Setup.ini";
  write_file(file,
             "; settings of the login window\n"
             "[Login]\n"
             "; the account\n"
             "User=" + platform::text::utf8_to_gbk("张三") + "\n"
             "Rememcheck=1\n"
             "\n"
             "[Other]\n"
             "Key=Value\n"
             "; last line\n");

  std::string error;
  // The section is found whatever its case, so this key goes into [Login]; a key not yet there is
  // added with the caller's spelling.
  ASSERT_TRUE(write_profile_string(file, "login", "PASSWORD", "dp1:abc+/=", &error)) << error;
  // The existing Rememcheck line is found without regard to case and keeps its spelling; only its
  // value changes, so the lowercase spelling never appears (checked below).
  ASSERT_TRUE(write_profile_string(file, "Login", "rememcheck", "0", &error)) << error;

  const std::string bytes = read_file(file);
  EXPECT_NE(bytes.find("; settings of the login window"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("; the account"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("User=" + platform::text::utf8_to_gbk("张三")), std::string::npos) << "GBK kept as it was";
  EXPECT_NE(bytes.find("Rememcheck=0"), std::string::npos) << "existing key keeps its spelling";
  // The section after the edited one, and the trailing comment with its final newline, come
  // through byte for byte.
  EXPECT_NE(bytes.find("[Other]\nKey=Value\n; last line\n"), std::string::npos) << bytes;
  EXPECT_EQ(bytes.find("rememcheck"), std::string::npos) << bytes;

  EXPECT_EQ(read_profile_string(file, "LOGIN", "user", 20), "张三");
  EXPECT_EQ(read_profile_string(file, "Login", "Password", 300), "dp1:abc+/=");
  EXPECT_EQ(read_profile_string(file, "other", "KEY", 300), "Value");
}

TEST(ProfileFile, EditChangesOnlyTheLineOfTheKey) {
  using platform::system::set_profile_value;
  struct Case {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    std::string after;
  };
  // Traced: "User = a" becomes "User=v" with the file's spelling and CRLF kept; an added key goes
  // after the section's last non-blank line, before the blank one; with no such section one is
  // appended after a newline; a ";K" line is no key; and of a doubled section and key, only the
  // last is edited.
  const Case cases[] = {
      {"replace keeps spelling and CRLF", "[Login]\r\nUser = a\r\n; end\r\n", "LOGIN", "user",
       "[Login]\r\nUser=v\r\n; end\r\n"},
      {"add after the section's last line", "[Login]\nA=1\n\n[B]\nX=2\n; tail", "Login", "K",
       "[Login]\nA=1\nK=v\n\n[B]\nX=2\n; tail"},
      {"new section at the end", "; only a comment", "Login", "K", "; only a comment\n[Login]\nK=v\n"},
      {"empty file", "", "Login", "K", "[Login]\nK=v\n"},
      {"last of a doubled key", "[S]\nK=1\n[S]\nK=2\n", "s", "k", "[S]\nK=1\n[S]\nK=v\n"},
      {"commented key is not the key", "[S]\n;K=1\n", "S", "K", "[S]\n;K=1\nK=v\n"},
      {"key of another section untouched", "[A]\nK=1\n[S]\n", "S", "K", "[A]\nK=1\n[S]\nK=v\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(set_profile_value(c.before, c.section, c.key, "v"), c.after) << c.name;
  }
}

// Two sections differing only in case, each with the key: the reader takes the last, and the
// writer edits that same line.
TEST(ProfileFile, ReaderAgreesWithTheEditOnDoubledKeys) {
  TempFolder dir;
  const auto file = dir / "Setup.ini";
  write_file(file, "[Login]\nUser=first\n[login]\nuser=second\n");
  EXPECT_EQ(read_profile_string(file, "Login", "User", 20), "second");
  ASSERT_TRUE(write_profile_string(file, "Login", "User", "third"));
  EXPECT_EQ(read_profile_string(file, "Login", "User", 20), "third");
  // Comparing the whole file shows the first User=first line is untouched.
  EXPECT_EQ(read_file(file), "[Login]\nUser=first\n[login]\nuser=third\n");
}

TEST(ProfileFile, CreatesFileAndSectionAndRoundTripsChinese) {
  TempFolder dir;
  const auto file = dir / "Setup.ini";
  std::string error;
  ASSERT_TRUE(write_profile_string(file, "Login", "User", "李四镕", &error)) << error;
  ASSERT_TRUE(write_profile_string(file, "Login", "Note", "line\nbreak", &error)) << error;
  EXPECT_NE(read_file(file).find(platform::text::utf8_to_gbk("李四镕")), std::string::npos) << "GBK on disk";
  EXPECT_EQ(read_profile_string(file, "Login", "User", 20), "李四镕");
  // The line break in the value reads back as a space, so the value stays on one line.
  EXPECT_EQ(read_profile_string(file, "Login", "Note", 20), "line break");
}

// Here the size counts each ideograph as two and each Latin letter as one, cut on a character
// boundary: 5 has room for 中文 (4) but not 名 as well, 1 has room for none, and a default is cut the
// same way.
TEST(ProfileFile, DefaultsAndCutToTheCallersSize) {
  TempFolder dir;
  const auto file = dir / "Setup.ini";
  EXPECT_EQ(read_profile_string(file, "Login", "User", 20), "") << "missing file";
  EXPECT_EQ(read_profile_string(file, "Login", "User", 20, "fallback"), "fallback");

  ASSERT_TRUE(write_profile_string(file, "Login", "User", "中文名字ab"));
  EXPECT_EQ(read_profile_string(file, "Login", "Missing", 20), "") << "missing key";
  EXPECT_EQ(read_profile_string(file, "Nope", "User", 20), "") << "missing section";
  EXPECT_EQ(read_profile_string(file, "Login", "User", 5), "中文") << "cut on a character boundary";
  EXPECT_EQ(read_profile_string(file, "Login", "User", 1), "");
  EXPECT_EQ(read_profile_string(file, "Login", "Missing", 3, "abcdef"), "abc");
}

// A folder at the path and a path whose parent folders do not exist both fail. No folders are
// created, and the error names the path.
TEST(ProfileFile, WriteFailureIsReportedAndLeavesTheFile) {
  TempFolder dir;
  const auto folder = dir / "Setup.ini";
  std::filesystem::create_directory(folder);
  std::string error;
  EXPECT_FALSE(write_profile_string(folder, "Login", "User", "x", &error));
  EXPECT_NE(error.find("Setup.ini"), std::string::npos) << error;
  EXPECT_EQ(read_profile_string(folder, "Login", "User", 20, "d"), "d");
  EXPECT_FALSE(write_profile_string(dir / "no" / "such" / "Setup.ini", "Login", "User", "x", &error));
  EXPECT_NE(error.find("no/such"), std::string::npos) << error;
}

}  // namespace

// Files another program or a damaged disk left: whatever the lines look
// like, a written key reads back from its own section and no other key
// changes its value.
TEST(ProfileFile, WriterAndReaderAgreeOnMalformedLines) {
  using platform::system::find_profile_value;
  using platform::system::set_profile_value;
  using namespace std::string_literals;
  // other_value is empty when the key should not be found; it must read the same before and after
  // the write.
  struct Case {
    const char* name;
    std::string file;
    // A key of the file and what it reads before and after the write.
    std::string other_section;
    std::string other_key;
    std::optional<std::string> other_value;
  };
  // Traced: a bare CR ends a line; a key before any section belongs to the section named ""; NUL
  // bytes stay inside values and section names; a "[" line with no "]" starts no section (even one
  // holding "="); text after "]" is ignored.
  const Case cases[] = {
      {"bare CR line ends", "[Login]\rUser=a\r[Other]\rKey=b\r", "Other", "Key", "b"},
      {"bare CR before the section", "Key=x\r[Login]\rA=1", "", "Key", "x"},
      {"NUL inside a line", "[Login]\nUser=a\0b\n[Other]\nKey=c\0d\n"s, "Other", "Key", "c\0d"s},
      {"NUL in a section line", "[Log\0in]\nUser=a\n"s, "Log\0in"s, "User", "a"},
      {"[ without ]", "[Login\nUser=a\n[Other]\nKey=b\n", "Other", "Key", "b"},
      {"[ without ] holding =", "[Login]\n[Login=1\nKey=b\n", "Login", "Key", "b"},
      {"text after ]", "[Login] trailing\nUser=a\n[Other]x=1\nKey=b\n", "Other", "Key", "b"},
      {"mixed line ends", "[Other]\r\nKey=b\n\r[Login]\r", "Other", "Key", "b"},
  };
  for (const auto& c : cases) {
    // The file as given is read first, so a parse that changes on writing shows up as a
    // difference.
    EXPECT_EQ(find_profile_value(c.file, c.other_section, c.other_key), c.other_value) << c.name;
    const std::string written = set_profile_value(c.file, "Login", "User", "new");
    EXPECT_EQ(find_profile_value(written, "Login", "User"), "new") << c.name << ": " << written;
    EXPECT_EQ(find_profile_value(written, c.other_section, c.other_key), c.other_value)
        << c.name << ": " << written;
  }
}

// Refused: "]" or a line break in a section, "=" in a key, a key that is empty, starts with "[",
// ";" or a space.
TEST(ProfileFile, NamesAProfileCannotHoldAreRefused) {
  TempFolder dir;
  const auto file = dir / "Setup.ini";
  write_file(file, "[Login]\nUser=a\n");
  for (const auto& [section, key] : std::vector<std::pair<std::string, std::string>>{{"Log]in", "User"},
                                                                                     {"Login", "Us=er"},
                                                                                     {"Login", "[User"},
                                                                                     {"Login", ";User"},
                                                                                     {"Login", ""},
                                                                                     {"Login", " User"},
                                                                                     {"Lo\ngin", "User"}}) {
    std::string error;
    EXPECT_FALSE(write_profile_string(file, section, key, "x", &error)) << section << "/" << key;
    EXPECT_FALSE(error.empty());
  }
  // No refused write touched the file.
  EXPECT_EQ(read_file(file), "[Login]\nUser=a\n");
  ASSERT_TRUE(write_profile_string(file, "Login", "User", "  padded \r\n value  "));
  // Outer spaces are trimmed, and CR and LF each become a space, so " \r\n " leaves four spaces
  // between the words.
  EXPECT_EQ(read_profile_string(file, "Login", "User", 50), "padded    value");
}
