/*
 * Tests LoginSettings, which keeps the remembered account, the password digest and the remember
 * flag in the Login section of Setup.ini, with the digest protected by a key file. Each test has
 * its own temporary folder. The settings object is built again for every call from the ini and key
 * paths, so each check sees only what was written to disk. Raw reads a stored value directly,
 * without LoginSettings.
 */
#include "client/login/login_settings.h"

#include <gtest/gtest.h>

#include "client/session/outgoing_lines.h"
#include "platform/files/profile_file.h"
#include "tests/support/temp_folder.h"

namespace tolvane::shell {
namespace {

namespace ps = platform::system;

class LoginSettingsTest : public ::testing::Test {
 protected:
  std::filesystem::path ini() const { return folder_ / "Setup.ini"; }
  std::filesystem::path key() const { return folder_ / "key"; }
  // A new object per call, so no value can carry over in memory between calls.
  LoginSettings settings() const { return LoginSettings(ini(), key()); }
  // Reads at most 255 characters of the raw value.
  std::string Raw(std::string_view k) const { return ps::read_profile_string(ini(), "Login", k, 255); }

  tolvane_test::TempFolder folder_;
};

// Loading without any file gives an empty user, no digest and no remember flag, and does not
// create the file.
TEST_F(LoginSettingsTest, NoFileRemembersNothingAndWritesNothing) {
  const RememberedLogin login = settings().Load();
  EXPECT_EQ(login.user, "");
  EXPECT_FALSE(login.digest);
  EXPECT_FALSE(login.remember);
  EXPECT_FALSE(std::filesystem::exists(ini()));
}

TEST_F(LoginSettingsTest, StoredLoginComesBackWithTheDigestProtected) {
  const std::string digest = session::PasswordMd5Of("alice123");
  settings().SetRemember(true);
  settings().StoreLogin("alice", digest);
  EXPECT_EQ(Raw("User"), "alice");
  // rfind with start position 0 checks that the stored value begins with the dp1: prefix.
  EXPECT_EQ(Raw("Password").rfind("dp1:", 0), 0u) << "kept protected";
  // The whole ini file is searched, not only the Password entry.
  EXPECT_EQ(tolvane_test::read_file(ini()).find(digest), std::string::npos) << "never in clear";
  const RememberedLogin login = settings().Load();
  EXPECT_EQ(login.user, "alice");
  EXPECT_EQ(login.digest, digest);
  EXPECT_TRUE(login.remember);

  // Clearing the option empties the password but keeps the account.
  settings().SetRemember(false);
  // Turning remember off writes an empty password and a 0 flag straight away.
  EXPECT_EQ(Raw("Password"), "");
  EXPECT_EQ(Raw("Rememcheck"), "0");
  EXPECT_EQ(settings().Load().user, "alice");
  // Re-selecting and logging in again with the same digest stores it again.
  settings().SetRemember(true);
  settings().StoreLogin("alice", digest);
  EXPECT_EQ(settings().Load().digest, digest);
}

TEST_F(LoginSettingsTest, PasswordValuesAreCheckedWhenRead) {
  const std::string digest = session::PasswordMd5Of("bob456");
  std::string upper = digest;
  // An uppercase copy of the digest, stored in plain form.
  for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Sealed with a different key file, so the key used by these settings cannot open it.
  const std::string sealed_elsewhere =
      *ps::UserProtection(folder_ / "other-key").protect(digest);
  // A valid seal under the right key whose content is not a digest.
  const std::string sealed_non_digest = *ps::UserProtection(key()).protect("not a digest");
  struct Case {
    std::string stored;
    std::optional<std::string> expected;
  } cases[] = {
      {upper, digest},  // a plain legacy digest, lowered
      {digest.substr(1), std::nullopt},
      {"dp1:AAAA", std::nullopt},
      {sealed_elsewhere, std::nullopt},  // another user's key
      {sealed_non_digest, std::nullopt},
      {"", std::nullopt},
  };
  // Each stored value is written raw and then loaded; only the plain uppercase digest is accepted,
  // and it comes back lowered.
  for (const auto& c : cases) {
    ASSERT_TRUE(ps::write_profile_string(ini(), "Login", "Password", c.stored));
    EXPECT_EQ(settings().Load().digest, c.expected) << c.stored;
  }
}

TEST_F(LoginSettingsTest, LongNamesAreCutOnACharacterBoundary) {
  // Ten characters of two GBK bytes each need 20 bytes; with a 19-byte limit only nine fit, so the
  // whole tenth character is dropped instead of being split.
  ASSERT_TRUE(ps::write_profile_string(ini(), "Login", "User", "一二三四五六七八九十"));
  EXPECT_EQ(settings().Load().user, "一二三四五六七八九") << "19 GBK bytes hold nine characters";
}

}  // namespace
}  // namespace tolvane::shell
