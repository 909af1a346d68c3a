/*
 * Tests UserProtection, which seals a string into "dp1:" text with a per-user key file and opens
 * it again. Only protect creates the key file: 32 bytes with mode 0600, made on first use and
 * reused by any object given the same path. Anything altered, cut short, differently prefixed or
 * sealed under another key does not open. default_key_file places the key under XDG_CONFIG_HOME
 * when that is absolute.
 */
#include "platform/system/user_protection.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/temp_folder.h"

namespace {

using platform::system::UserProtection;
using tolvane_test::TempFolder;

// A sample plain value; the tests check it never shows up inside the sealed text.
const std::string kDigest = "0cc175b9c0f1b6a831c399e269772661";

TEST(UserProtection, RoundTripWithAKeyMadeOnFirstUse) {
  TempFolder dir;
  const auto key = dir / "config" / "tolvane" / "protection.key";
  UserProtection protection(key);
  EXPECT_FALSE(protection.unprotect("dp1:AAAA")) << "no key yet";
  EXPECT_FALSE(std::filesystem::exists(key)) << "unprotect never makes a key";

  std::string error;
  const auto sealed = protection.protect(kDigest, &error);
  ASSERT_TRUE(sealed) << error;
  EXPECT_EQ(sealed->rfind("dp1:", 0), 0u);
  EXPECT_EQ(sealed->find(kDigest), std::string::npos);
  EXPECT_EQ(sealed->find_first_of("\n\r;=[]", 4), std::string::npos) << "safe in a profile file";
  EXPECT_EQ(protection.unprotect(*sealed), kDigest);
  // Sealing the same value twice gives different texts.
  EXPECT_NE(*protection.protect(kDigest), *sealed) << "fresh nonce each time";
  EXPECT_EQ(UserProtection(key).unprotect(*sealed), kDigest) << "same key file, another object";

  struct stat st {};
  ASSERT_EQ(stat(key.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, 32);
}

TEST(UserProtection, WhatDoesNotUnprotectIsNothingRemembered) {
  TempFolder dir;
  UserProtection protection(dir / "a.key");
  const auto sealed = protection.protect(kDigest);
  ASSERT_TRUE(sealed);

  std::string tampered = *sealed;
  // Swapping between 'A' and 'B' always changes index 10, which lies in the encoded part after
  // "dp1:".
  tampered[10] = tampered[10] == 'A' ? 'B' : 'A';
  const std::string cases[] = {
      tampered,
      sealed->substr(0, sealed->size() - 4),
      "dp1:",
      "dp1:!!!not base64!!!",
      kDigest,                 // a plain digest is not a protected form
      "dp2:" + sealed->substr(4),
      "",
  };
  for (const auto& c : cases) EXPECT_FALSE(protection.unprotect(c)) << c;

  // protect("x") creates b.key first, so the failure below comes from a different key and not from
  // a missing file.
  UserProtection other(dir / "b.key");
  ASSERT_TRUE(other.protect("x"));
  EXPECT_FALSE(other.unprotect(*sealed)) << "another user's key";
}

TEST(UserProtection, DefaultKeyFileFollowsTheConfigurationFolder) {
  TempFolder dir;
  const char* old = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = old ? old : "";
  setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
  const auto file = UserProtection::default_key_file("tolvane");
  // A relative value is ignored and the fallback is used, whose key file sits at
  // .config/tolvane/protection.key under the home folder.
  setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
  const auto fallback = UserProtection::default_key_file("tolvane");
  if (old) {
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
  EXPECT_EQ(file, dir / "tolvane" / "protection.key");
  EXPECT_EQ(fallback.parent_path().parent_path().filename(), ".config");
}

TEST(UserProtection, KeyThatCannotBeMadeIsReported) {
  TempFolder dir;
  tolvane_test::write_file(dir / "file", "x");
  // A regular file in the parent path makes key creation fail, and the error names the path.
  UserProtection protection(dir / "file" / "protection.key");
  std::string error;
  EXPECT_FALSE(protection.protect(kDigest, &error));
  EXPECT_NE(error.find("file"), std::string::npos) << error;
}

}  // namespace
