#pragma once
// Signatures of update packages: a detached Ed25519 signature over the exact
// bytes of the package file, made by the maker's secret key and checked
// against the maker's public key, which the program takes from its
// settings. Keys and signatures travel as base64 (original alphabet, with
// padding): a public key is 32 bytes, a secret key 64, a signature 64; any
// other length is refused. An empty or malformed key makes every check
// fail, so a missing key never lets a package through.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::system {

struct PackageKeyPair {
  std::string public_key;  // base64 of 32 bytes
  std::string secret_key;  // base64 of 64 bytes; a secret: never logged or shown
};

// A fresh random key pair.
PackageKeyPair make_package_key_pair();

// The public half of a secret key; nothing when the key is malformed.
std::optional<std::string> package_public_key(std::string_view secret_key);

// A secret key file holds the base64 text and a line break, mode 0600.
// Writing refuses to replace an existing file.
bool write_package_secret_key_file(const std::filesystem::path& file, std::string_view secret_key,
                                   std::string* error = nullptr);
// The key of such a file; nothing (with what failed) when it is missing or
// does not hold a well-formed secret key.
std::optional<std::string> read_package_secret_key_file(const std::filesystem::path& file,
                                                        std::string* error = nullptr);

// The signature of the bytes; nothing (with what failed in *error) when the
// secret key is malformed.
std::optional<std::string> sign_package(std::string_view bytes, std::string_view secret_key,
                                        std::string* error = nullptr);

enum class PackageCheck {
  ok,
  key_missing,          // no public key set
  key_malformed,        // not base64 of 32 bytes
  signature_missing,    // no signature published with the package
  signature_malformed,  // not base64 of 64 bytes
  mismatch,             // another key's signature, or the package was altered
  unreadable,           // the file cannot be read
  too_large,            // the file exceeds the size limit
};

struct PackageCheckResult {
  PackageCheck status = PackageCheck::unreadable;
  std::string error;  // what failed and where; empty when ok
  bool ok() const { return status == PackageCheck::ok; }
};

inline constexpr std::uint64_t kMaxPackageBytes = 64ull * 1024 * 1024;

PackageCheckResult verify_package(std::string_view bytes, std::string_view signature,
                                  std::string_view public_key);

// Reads the file (at most max_bytes) and checks it; the bytes that were
// checked go to *checked when given, so the caller can use exactly them.
PackageCheckResult verify_package_file(const std::filesystem::path& file, std::string_view signature,
                                       std::string_view public_key, std::string* checked = nullptr,
                                       std::uint64_t max_bytes = kMaxPackageBytes);

}  // namespace platform::system
