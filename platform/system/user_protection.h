#pragma once
// Protection of a small secret (the remembered password digest) for the
// current user.
//
// A protected text is "dp1:" followed by the base64 of a random nonce and
// the secretbox of the secret (XSalsa20-Poly1305), so it can stand in a
// profile file. The key is 32 random bytes in a file of mode 0600 in the
// user's configuration folder, made on first protection. A text that does
// not unprotect (tampered, another key, no key, not ours) gives nothing.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::system {

class UserProtection {
 public:
  static constexpr std::string_view prefix = "dp1:";

  // The key file in the program's configuration folder (config_folder.h).
  static std::filesystem::path default_key_file(std::string_view program);

  explicit UserProtection(std::filesystem::path key_file);

  // The protected form; nothing (with what failed in *error) when the key
  // could not be read or made.
  std::optional<std::string> protect(std::string_view secret, std::string* error = nullptr) const;
  // The secret back; nothing when the text is not a valid protected form for
  // this key. Never makes a key.
  std::optional<std::string> unprotect(std::string_view protected_text) const;

  const std::filesystem::path& key_file() const { return key_file_; }

 private:
  std::filesystem::path key_file_;
};

}  // namespace platform::system
