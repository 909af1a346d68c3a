// The remembered login in Setup.ini, section [Login]:
//   User        the account name
//   Password    the password digest, kept protected for the current user (a
//               plain 32-digit digest is still accepted when read)
//   Rememcheck  "1" when the user asked to remember the password
//
// A Password that does not unprotect, or is not a digest once unprotected,
// counts as nothing remembered. The digest is never written in clear: when it
// cannot be protected it is not written at all. Write failures do no harm.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "client/folder/shared_names.h"
#include "platform/system/user_protection.h"

namespace tolvane::shell {

// Room of LoginUserName (20 bytes with its terminator).
inline constexpr std::size_t kUserNameBytes = 19;

struct RememberedLogin {
  std::string user;                  // empty when none
  std::optional<std::string> digest;  // 32 lowercase hexadecimal digits
  bool remember = false;
};

// True for exactly 32 hexadecimal digits (either case).
bool IsPasswordDigest(std::string_view text);

class LoginSettings {
 public:
  explicit LoginSettings(
      std::filesystem::path setup_ini,
      std::filesystem::path key_file = platform::system::UserProtection::default_key_file(kSuite));

  RememberedLogin Load() const;
  // The remember option as the user set it: "1" or "0"; clearing it also
  // empties Password (the account name stays).
  void SetRemember(bool remember) const;
  // At a member login with the option selected: writes User and the
  // protected Password where they differ from what the file holds.
  void StoreLogin(std::string_view user, std::string_view digest) const;

  const std::filesystem::path& file() const { return file_; }

 private:
  std::optional<std::string> StoredDigest() const;

  std::filesystem::path file_;
  platform::system::UserProtection protection_;
};

}  // namespace tolvane::shell
