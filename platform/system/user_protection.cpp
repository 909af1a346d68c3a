/*
 * Encrypts and decrypts short secrets with libsodium's secretbox under a per-user key kept in a
 * file. protect reads the key, making it first when it cannot be read, seals the secret with a
 * fresh random nonce, and returns the prefix plus base64. unprotect reverses this and never makes
 * a key. Each key is read into a KeyHolder, so the copy in memory is zeroed when the call returns.
 */
#include "platform/system/user_protection.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/system/config_folder.h"

namespace platform::system {
namespace {

using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

void ensure_sodium() {
  // sodium_init returns 1 when libsodium is already initialised, which is not below zero, so later
  // constructions pass.
  if (sodium_init() < 0) throw std::runtime_error("protection: libsodium could not be initialised");
}

// Wipes the key when it goes out of scope.
struct KeyHolder {
  Key key{};
  ~KeyHolder() { sodium_memzero(key.data(), key.size()); }
};

bool read_key(const std::filesystem::path& file, Key& key) {
  // O_NOFOLLOW refuses a symbolic link as the key file. The file must hold exactly the key size,
  // so the second read must find end of file, and a shorter or longer file fails.
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  unsigned char extra = 0;
  const ssize_t n = read(fd, key.data(), key.size());
  const ssize_t more = read(fd, &extra, 1);
  close(fd);
  return n == static_cast<ssize_t>(key.size()) && more == 0;
}

std::string failure(const char* what, const std::filesystem::path& path) {
  return std::string("protection: ") + what + " " + path.string() + ": " + std::strerror(errno);
}

// Makes the key file once: the new key is written to a private temporary file
// and linked into place, so two processes racing both end with the same key.
bool make_key(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  const auto folder = file.parent_path();
  // create_directories returns true only when it made the folder, so only a new folder is set to
  // 0700. An error from either call is checked below.
  if (std::filesystem::create_directories(folder, ec)) {
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
  }
  if (ec) {
    error = "protection: cannot create " + folder.string() + ": " + ec.message();
    return false;
  }
  std::string pattern = (folder / ".key-XXXXXX").string();
  const int fd = mkstemp(pattern.data());
  if (fd < 0) {
    error = failure("cannot create a key file in", folder);
    return false;
  }
  KeyHolder fresh;
  randombytes_buf(fresh.key.data(), fresh.key.size());
  const bool written = fchmod(fd, 0600) == 0 &&
                       write(fd, fresh.key.data(), fresh.key.size()) == static_cast<ssize_t>(fresh.key.size()) &&
                       fsync(fd) == 0;
  close(fd);
  if (!written) {
    error = failure("cannot write the key", pattern);
    unlink(pattern.c_str());
    return false;
  }
  // link fails with EEXIST when another process placed its key first. That counts as success, and
  // the caller then reads whichever key is in place. errno is saved because unlink may change it.
  const int linked = link(pattern.c_str(), file.c_str());
  const int link_errno = errno;
  unlink(pattern.c_str());
  if (linked != 0 && link_errno != EEXIST) {
    errno = link_errno;
    error = failure("cannot create the key file", file);
    return false;
  }
  return true;
}

}  // namespace

std::filesystem::path UserProtection::default_key_file(std::string_view program) {
  return program_config_folder(program) / "protection.key";
}

UserProtection::UserProtection(std::filesystem::path key_file) : key_file_(std::move(key_file)) { ensure_sodium(); }

std::optional<std::string> UserProtection::protect(std::string_view secret, std::string* error) const {
  KeyHolder holder;
  if (!read_key(key_file_, holder.key)) {
    std::string why;
    // When make_key succeeded but the second read failed, why is empty and the message is built
    // from errno instead.
    if (!make_key(key_file_, why) || !read_key(key_file_, holder.key)) {
      if (error) *error = why.empty() ? failure("cannot read the key file", key_file_) : why;
      return std::nullopt;
    }
  }

  // Box layout: a 24-byte nonce, then the 16-byte tag and the ciphertext. A 32-byte secret gives
  // 72 bytes, 96 base64 characters and a 100-character text with the prefix.
  std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + secret.size());
  unsigned char* nonce = box.data();
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(secret.data()),
                        secret.size(), nonce, holder.key.data());

  const int variant = sodium_base64_VARIANT_ORIGINAL;
  std::string encoded(sodium_base64_ENCODED_LEN(box.size(), variant), '\0');
  sodium_bin2base64(encoded.data(), encoded.size(), box.data(), box.size(), variant);
  // The encoded length counts a terminating NUL, which is cut off here.
  encoded.resize(std::strlen(encoded.c_str()));
  return std::string(prefix) + encoded;
}

std::optional<std::string> UserProtection::unprotect(std::string_view protected_text) const {
  if (protected_text.substr(0, prefix.size()) != prefix) return std::nullopt;
  const std::string_view encoded = protected_text.substr(prefix.size());
  if (encoded.empty()) return std::nullopt;

  std::vector<unsigned char> box(encoded.size());
  std::size_t length = 0;
  if (sodium_base642bin(box.data(), box.size(), encoded.data(), encoded.size(), nullptr, &length, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0) {
    return std::nullopt;
  }
  // Fewer bytes than nonce plus tag cannot hold even an empty secret and would leave no valid size
  // for it below.
  if (length < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) return std::nullopt;

  KeyHolder holder;
  if (!read_key(key_file_, holder.key)) return std::nullopt;
  const unsigned char* nonce = box.data();
  const std::size_t sealed = length - crypto_secretbox_NONCEBYTES;
  std::string secret(sealed - crypto_secretbox_MACBYTES, '\0');
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(secret.data()), nonce + crypto_secretbox_NONCEBYTES,
                                 sealed, nonce, holder.key.data()) != 0) {
    return std::nullopt;
  }
  return secret;
}

}  // namespace platform::system
