#pragma once
// Signatures of update packages. The maker signs a small fixed message with
// Ed25519: the program's domain text (its own, so no other program's
// signature can stand for one of its packages), a zero byte, the
// version the package installs, a zero byte and the SHA-256 of the package
// file's exact bytes. So a signature vouches for the package and its version
// together: an older package, replayed with its own valid signature, names
// its own older version.
//
// The published text (the update descriptor's PackageSign) is
// "<version>:<signature>", the signature in base64. Keys travel as base64
// too (original alphabet, with padding): a public key is 32 bytes, a secret
// key 64, a signature 64; any other length is refused. An empty or
// malformed key makes every check fail, so a missing key never lets a
// package through.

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

// The published text for the bytes as that version; nothing (with what
// failed in *error) when the secret key is malformed or the version is
// empty or holds a zero byte.
std::optional<std::string> sign_package(std::string_view domain, std::string_view bytes,
                                        std::string_view version, std::string_view secret_key,
                                        std::string* error = nullptr);

enum class PackageCheck {
  ok,
  key_missing,          // no public key set
  key_malformed,        // not base64 of 32 bytes
  signature_missing,    // no signature published with the package
  signature_malformed,  // not "<version>:<base64 of 64 bytes>"
  mismatch,             // another key's signature, or the package or its version was altered
  version_mismatch,     // a good signature, for another version than the one expected
  unreadable,           // the file cannot be read
  too_large,            // the file exceeds the size limit
};

struct PackageCheckResult {
  PackageCheck status = PackageCheck::unreadable;
  std::string error;  // what failed and where; empty when ok
  bool ok() const { return status == PackageCheck::ok; }
};

// What a refusal is about: "signature", "version", "size" or "file".
std::string_view refusal_reason(PackageCheck status);

inline constexpr std::uint64_t kMaxPackageBytes = 64ull * 1024 * 1024;

// Checks the signature text against the bytes, the version expected (the
// descriptor's) and the maker's key.
PackageCheckResult verify_package(std::string_view domain, std::string_view bytes, std::string_view signature,
                                  std::string_view version, std::string_view public_key);

// Reads the file (at most max_bytes) and checks it; the bytes that were
// checked go to *checked when given, so the caller can use exactly them.
PackageCheckResult verify_package_file(std::string_view domain, const std::filesystem::path& file,
                                       std::string_view signature, std::string_view version,
                                       std::string_view public_key, std::string* checked = nullptr,
                                       std::uint64_t max_bytes = kMaxPackageBytes);

}  // namespace platform::system
