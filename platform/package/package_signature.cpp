/*
 * Makes and checks Ed25519 signatures of update packages with libsodium, and writes and reads
 * secret key files. Keys and signatures cross the interface as base64 text; decode_exact turns
 * them into fixed-size byte arrays and refuses any other length, and secret keys sit in
 * SecretHolder so every return wipes them. sign_package and verify_package build the same message
 * through signed_message, so a signature verifies only when domain, version and package bytes all
 * match. Each function that calls into libsodium first runs ensure_sodium, directly or through
 * package_public_key or verify_package. verify_package_file reads the file within a size limit and
 * can hand the caller exactly the bytes it checked.
 */
#include "platform/package/package_signature.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace platform::system {
namespace {

// One variant for both encoding and decoding, so every text made here decodes here.
constexpr int kVariant = sodium_base64_VARIANT_ORIGINAL;

void ensure_sodium() {
  // sodium_init returns 1 when already initialised and a negative value only on failure, so
  // repeated calls are harmless.
  if (sodium_init() < 0) throw std::runtime_error("package signature: libsodium could not be initialised");
}

std::string encode(const unsigned char* bytes, std::size_t size) {
  // The encoded length counts a terminating zero, so the text is trimmed to strlen afterwards: 32
  // bytes give 45, trimmed to 44 characters.
  std::string text(sodium_base64_ENCODED_LEN(size, kVariant), '\0');
  sodium_bin2base64(text.data(), text.size(), bytes, size, kVariant);
  text.resize(std::strlen(text.c_str()));
  return text;
}

// Decodes base64 of exactly N bytes; false for any other text.
template <std::size_t N>
bool decode_exact(std::string_view text, std::array<unsigned char, N>& out) {
  // Texts longer than the base64 of N bytes are refused before decoding. Example with N = 64: 88
  // characters fit, while an 84-character text decodes to at most 63 bytes and fails the length
  // check.
  if (text.empty() || text.size() > sodium_base64_ENCODED_LEN(N, kVariant)) return false;
  std::array<unsigned char, N + 3> buffer{};
  std::size_t length = 0;
  if (sodium_base642bin(buffer.data(), buffer.size(), text.data(), text.size(), nullptr, &length, nullptr,
                        kVariant) != 0 ||
      length != N) {
    return false;
  }
  std::memcpy(out.data(), buffer.data(), N);
  // The buffer may hold secret key bytes, so it is wiped once they are copied out.
  sodium_memzero(buffer.data(), buffer.size());
  return true;
}

using SecretKey = std::array<unsigned char, crypto_sign_SECRETKEYBYTES>;

// Wipes the secret key when it goes out of scope.
struct SecretHolder {
  SecretKey key{};
  // Wiping in the destructor clears the key on every return, early refusals included.
  ~SecretHolder() { sodium_memzero(key.data(), key.size()); }
};

// The message a signature covers: the domain, the version and the package's digest.
std::string signed_message(std::string_view domain, std::string_view bytes, std::string_view version) {
  // Example: domain "app" and version "1.2" give a message of 3 + 1 + 3 + 1 + 32 = 40 bytes.
  std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
  crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  std::string message(domain);
  message += '\0';
  message += version;
  message += '\0';
  message.append(reinterpret_cast<const char*>(digest.data()), digest.size());
  return message;
}

bool valid_version(std::string_view version) {
  // A version holding a zero byte is refused, so the zero after it in the message always marks its
  // end.
  return !version.empty() && version.find('\0') == std::string_view::npos;
}

PackageCheckResult failed(PackageCheck status, std::string error) { return {status, std::move(error)}; }

}  // namespace

PackageKeyPair make_package_key_pair() {
  ensure_sodium();
  std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> public_key{};
  SecretHolder secret;
  crypto_sign_keypair(public_key.data(), secret.key.data());
  // The raw secret bytes are wiped when secret goes out of scope; the returned base64 text still
  // holds the key.
  return {encode(public_key.data(), public_key.size()), encode(secret.key.data(), secret.key.size())};
}

std::optional<std::string> package_public_key(std::string_view secret_key) {
  ensure_sodium();
  SecretHolder secret;
  // A key that does not decode to exactly 64 bytes gives nothing; read_package_secret_key_file
  // relies on this as its check.
  if (!decode_exact(secret_key, secret.key)) return std::nullopt;
  std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> public_key{};
  if (crypto_sign_ed25519_sk_to_pk(public_key.data(), secret.key.data()) != 0) return std::nullopt;
  return encode(public_key.data(), public_key.size());
}

bool write_package_secret_key_file(const std::filesystem::path& file, std::string_view secret_key,
                                   std::string* error) {
  // O_EXCL refuses an existing file and O_NOFOLLOW a link at the name; mode 0600 applies because
  // the file is always newly created.
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    if (error) *error = "package signature: cannot create " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  const std::string text = std::string(secret_key) + "\n";
  // A short write counts as failure; errno is saved because close may change it.
  const bool written =
      write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && fsync(fd) == 0;
  const int saved = errno;
  close(fd);
  if (!written) {
    if (error) *error = "package signature: cannot write " + file.string() + ": " + std::strerror(saved);
    // A partly written file is removed so a later write, which refuses existing files, can
    // succeed.
    unlink(file.c_str());
  }
  return written;
}

std::optional<std::string> read_package_secret_key_file(const std::filesystem::path& file,
                                                        std::string* error) {
  std::ifstream in(file, std::ios::binary);
  std::string text;
  // Only the first line is used; a trailing carriage return and spaces are trimmed below, so a key
  // file with CRLF line ends reads correctly.
  if (!in || !std::getline(in, text)) {
    if (error) *error = "package signature: cannot read the secret key file " + file.string();
    return std::nullopt;
  }
  while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
  // The key is checked by deriving its public half, and the text is wiped before a refusal.
  if (!package_public_key(text)) {
    sodium_memzero(text.data(), text.size());
    if (error) *error = "package signature: " + file.string() + " holds no secret key";
    return std::nullopt;
  }
  return text;
}

std::optional<std::string> sign_package(std::string_view domain, std::string_view bytes,
                                        std::string_view version, std::string_view secret_key,
                                        std::string* error) {
  ensure_sodium();
  if (!valid_version(version)) {
    if (error) *error = "package signature: the version to sign is empty or holds a zero byte";
    return std::nullopt;
  }
  SecretHolder secret;
  if (!decode_exact(secret_key, secret.key)) {
    if (error) *error = "package signature: the secret key is not base64 of 64 bytes";
    return std::nullopt;
  }
  const std::string message = signed_message(domain, bytes, version);
  std::array<unsigned char, crypto_sign_BYTES> signature{};
  crypto_sign_detached(signature.data(), nullptr, reinterpret_cast<const unsigned char*>(message.data()),
                       message.size(), secret.key.data());
  // Example: version "1.2" gives "1.2:" followed by the 88 base64 characters of the 64-byte
  // signature.
  return std::string(version) + ":" + encode(signature.data(), signature.size());
}

std::string_view refusal_reason(PackageCheck status) {
  switch (status) {
    case PackageCheck::ok:
      return "";
    case PackageCheck::version_mismatch:
      return "version";
    case PackageCheck::too_large:
      return "size";
    case PackageCheck::unreadable:
      return "file";
    default:
      // The default covers the key and signature statuses and any other failure.
      return "signature";
  }
}

PackageCheckResult verify_package(std::string_view domain, std::string_view bytes, std::string_view signature,
                                  std::string_view version, std::string_view public_key) {
  ensure_sodium();
  // The order of the checks decides the status when several things are wrong: the key, then the
  // signature text, then the match, then the version.
  if (public_key.empty()) return failed(PackageCheck::key_missing, "package signature: no public key is set");
  std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> key{};
  if (!decode_exact(public_key, key)) {
    return failed(PackageCheck::key_malformed, "package signature: the public key is not base64 of 32 bytes");
  }
  if (signature.empty()) {
    return failed(PackageCheck::signature_missing,
                  "package signature: no signature was published with the package");
  }
  // Base64 holds no colon: the last one ends the version.
  const std::size_t colon = signature.rfind(':');
  // The last colon is used, so a version holding a colon stays whole: "2:1.0:" plus base64 gives
  // the version "2:1.0". Without a colon the version is empty.
  const std::string_view signed_version =
      colon == std::string_view::npos ? std::string_view{} : signature.substr(0, colon);
  std::array<unsigned char, crypto_sign_BYTES> sig{};
  // With no colon, the empty version fails valid_version first, so the decode never runs.
  if (!valid_version(signed_version) || !decode_exact(signature.substr(colon + 1), sig)) {
    return failed(PackageCheck::signature_malformed,
                  "package signature: the signature is not a version and base64 of 64 bytes");
  }
  // The message uses the signed version, not the expected one, so a genuine signature for another
  // version verifies and is reported as version_mismatch rather than mismatch.
  const std::string message = signed_message(domain, bytes, signed_version);
  if (crypto_sign_verify_detached(sig.data(), reinterpret_cast<const unsigned char*>(message.data()),
                                  message.size(), key.data()) != 0) {
    return failed(PackageCheck::mismatch,
                  "package signature: the signature does not match (another key, or the package or its "
                  "version was altered)");
  }
  if (signed_version != version) {
    return failed(PackageCheck::version_mismatch, "package signature: the package is signed for version " +
                                                      std::string(signed_version) + ", the update names " +
                                                      std::string(version));
  }
  return {PackageCheck::ok, {}};
}

PackageCheckResult verify_package_file(std::string_view domain, const std::filesystem::path& file,
                                       std::string_view signature, std::string_view version,
                                       std::string_view public_key, std::string* checked,
                                       std::uint64_t max_bytes) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec)
    return failed(PackageCheck::unreadable,
                  "package signature: cannot read " + file.string() + ": " + ec.message());
  // The size is checked before reading, so no more than max_bytes is ever read into memory.
  if (size > max_bytes) {
    return failed(PackageCheck::too_large, "package signature: " + file.string() + " is larger than " +
                                               std::to_string(max_bytes) + " bytes");
  }
  std::ifstream in(file, std::ios::binary);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A file that shrank fails the read; one that grew leaves a byte for peek. Either change refuses
  // the file.
  if (!in || in.peek() != std::char_traits<char>::eof()) {
    return failed(PackageCheck::unreadable,
                  "package signature: cannot read " + file.string() + " (it changed while being read)");
  }
  PackageCheckResult result = verify_package(domain, bytes, signature, version, public_key);
  if (!result.ok()) {
    result.error += ": " + file.string();
  } else if (checked != nullptr) {
    *checked = std::move(bytes);
  }
  return result;
}

}  // namespace platform::system
