/*
 * Reads and writes the remembered login in the [Login] section of the profile file, keeping the
 * password digest only in protected form. StoredDigest is the single reader of Password: Load and
 * StoreLogin both go through it, so a plain 32-digit entry and a protected one compare alike,
 * lowercased. SetRemember and StoreLogin each write on their own, and StoreLogin skips writes that
 * would leave the file unchanged.
 */
#include "client/login/login_settings.h"

#include <algorithm>
#include <cctype>

#include "platform/files/profile_file.h"
#include "platform/text/ascii.h"

namespace tolvane::shell {

namespace ps = platform::system;

namespace {

constexpr std::string_view kSection = "Login";
// Room for a protected digest ("dp1:" and base64 of nonce, tag and digest).
constexpr std::size_t kPasswordValueBytes = 255;

}  // namespace

bool IsPasswordDigest(std::string_view text) {
  // The cast to unsigned char keeps isxdigit defined for bytes above 127; length must be exactly
  // 32, so 31 or 33 hex digits fail.
  return text.size() == 32 && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c); });
}

LoginSettings::LoginSettings(std::filesystem::path setup_ini, std::filesystem::path key_file)
    : file_(std::move(setup_ini)), protection_(std::move(key_file)) {}

// Accepts a plain digest as it is; otherwise the value must unprotect to a digest. An empty entry,
// a failed unprotect or a non-digest all give nullopt.
std::optional<std::string> LoginSettings::StoredDigest() const {
  const std::string value = ps::read_profile_string(file_, kSection, "Password", kPasswordValueBytes);
  if (value.empty()) return std::nullopt;
  if (IsPasswordDigest(value)) return platform::text::to_lower_ascii(value);
  auto secret = protection_.unprotect(value);
  if (!secret || !IsPasswordDigest(*secret)) return std::nullopt;
  return platform::text::to_lower_ascii(*secret);
}

RememberedLogin LoginSettings::Load() const {
  RememberedLogin login;
  login.user = ps::read_profile_string(file_, kSection, "User", kUserNameBytes);
  login.digest = StoredDigest();
  login.remember = ps::read_profile_string(file_, kSection, "Rememcheck", 1) == "1";
  return login;
}

void LoginSettings::SetRemember(bool remember) const {
  ps::write_profile_string(file_, kSection, "Rememcheck", remember ? "1" : "0");
  if (!remember) ps::write_profile_string(file_, kSection, "Password", "");
}

void LoginSettings::StoreLogin(std::string_view user, std::string_view digest) const {
  // User is rewritten only when it differs, so logging in again under the same name writes
  // nothing.
  if (ps::read_profile_string(file_, kSection, "User", kUserNameBytes) != user)
    ps::write_profile_string(file_, kSection, "User", user);
  const std::string lowered = platform::text::to_lower_ascii(digest);
  // A non-digest is never stored, and a digest the file already yields, even as an old plain
  // entry, is left as it is.
  if (!IsPasswordDigest(lowered) || StoredDigest() == lowered) return;
  // When protect fails nothing is written, and Password keeps whatever it held before.
  if (auto sealed = protection_.protect(lowered)) ps::write_profile_string(file_, kSection, "Password", *sealed);
}

}  // namespace tolvane::shell
