/*
 * Tests for package signing. Key pairs from make_package_key_pair feed sign_package, whose
 * "version:base64" text is checked by verify_package or verify_package_file against a public key,
 * a domain string and the version an update names. The tests pin the exact signed message and map
 * each refusal to its PackageCheck status and refusal_reason. They also check that file bytes
 * reach the caller only when verification passes, and that a file above the size limit is refused.
 * Every call passes kDomain, except in the test showing that a signature holds only under the
 * domain it was made for.
 */
#include "platform/package/package_signature.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

namespace ps = platform::system;
using ps::PackageCheck;
using tolvane_test::TempFolder;

// The domain is part of the signed message, so signing and verifying must pass the same text for a
// signature to hold.
constexpr std::string_view kDomain = "test package signature 1";

TEST(PackageSignature, KeyPairsAreFreshAndTheirPublicHalfIsDerivable) {
  const auto a = ps::make_package_key_pair();
  const auto b = ps::make_package_key_pair();
  EXPECT_NE(a.public_key, b.public_key);
  EXPECT_EQ(a.public_key.size(), 44u);  // base64 of 32 bytes
  EXPECT_EQ(a.secret_key.size(), 88u);  // base64 of 64 bytes
  // package_public_key rebuilds the public half from the secret key alone, and returns nothing
  // when handed a public key instead.
  EXPECT_EQ(ps::package_public_key(a.secret_key), a.public_key);
  EXPECT_FALSE(ps::package_public_key(a.public_key)) << "a public key is no secret key";
  std::string error;
  // A malformed secret key makes sign_package return nothing and write an error that names the
  // secret key.
  EXPECT_FALSE(ps::sign_package(kDomain, "zip", "1.0", "not a key", &error));
  EXPECT_NE(error.find("secret key"), std::string::npos);
  // Two versions are refused: the empty one, and a three-byte one holding a zero byte between "1"
  // and "2". The explicit length 3 keeps the zero byte in the string. The message below separates
  // its fields with zero bytes, so a version holding one could not be told apart from the field
  // boundary.
  for (const std::string& version : {std::string(), std::string("1\0"
                                                                "2",
                                                                3)}) {
    EXPECT_FALSE(ps::sign_package(kDomain, "zip", version, a.secret_key, &error));
    EXPECT_NE(error.find("version"), std::string::npos) << error;
  }
}

// The signature covers the fixed message domain, version and SHA-256 of the
// bytes, so another implementation of the signer can be checked against it.
TEST(PackageSignature, TheSignedMessageIsTheDomainTheVersionAndTheDigest) {
  const auto maker = ps::make_package_key_pair();
  const std::string bytes = "PK\3\4 bytes";
  const std::string text = *ps::sign_package(kDomain, bytes, "9.9.9", maker.secret_key);
  // The signed text begins with the version and a colon. Here "9.9.9:" is six characters, so the
  // base64 signature starts at offset 6.
  ASSERT_EQ(text.rfind("9.9.9:", 0), 0u) << text;

  // The message is rebuilt by hand as domain, zero byte, version, zero byte, then the 32-byte
  // SHA-256 of the bytes. With the 24-character kDomain that is 24+1+5+1+32 = 63 bytes.
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  std::string message(kDomain);
  message += '\0';
  message += "9.9.9";
  message += '\0';
  message.append(reinterpret_cast<const char*>(digest), sizeof digest);
  unsigned char signature[crypto_sign_BYTES];
  std::size_t length = 0;
  const std::string base64 = text.substr(6);
  // Both decodes use the padded original base64 alphabet, which is the one the signer and the key
  // maker are expected to emit.
  ASSERT_EQ(sodium_base642bin(signature, sizeof signature, base64.data(), base64.size(), nullptr, &length,
                              nullptr, sodium_base64_VARIANT_ORIGINAL),
            0);
  unsigned char key[crypto_sign_PUBLICKEYBYTES];
  ASSERT_EQ(sodium_base642bin(key, sizeof key, maker.public_key.data(), maker.public_key.size(), nullptr,
                              &length, nullptr, sodium_base64_VARIANT_ORIGINAL),
            0);
  // A detached verify over the rebuilt message passing proves the signature covers exactly those
  // 63 bytes and nothing else.
  EXPECT_EQ(crypto_sign_verify_detached(signature, reinterpret_cast<const unsigned char*>(message.data()),
                                        message.size(), key),
            0);
}

TEST(PackageSignature, OnlyTheMakersSignatureOverTheExactBytesAndVersionPasses) {
  TempFolder dir;
  // The explicit length keeps the embedded zero byte and the terminator as content, so the file is
  // handled as raw bytes, not as a C string.
  const std::string bytes = std::string("PK\3\4 package bytes \0 with a zero", 33);
  tolvane_test::write_file(dir / "quillet.zip", bytes);
  const auto maker = ps::make_package_key_pair();
  const auto other = ps::make_package_key_pair();
  const std::string good = *ps::sign_package(kDomain, bytes, "9.9.9", maker.secret_key);
  const std::string older = *ps::sign_package(kDomain, bytes, "1.0.0", maker.secret_key);
  std::string flipped_bytes = bytes;
  // Flipping the low bit of byte 5 turns the 'p' of "package" into 'q' and keeps the size, so only
  // the digest differs.
  flipped_bytes[5] ^= 1;
  tolvane_test::write_file(dir / "flipped.zip", flipped_bytes);
  const std::string by_other = *ps::sign_package(kDomain, bytes, "9.9.9", other.secret_key);
  // bare is the base64 part alone, with the "9.9.9:" prefix cut off.
  const std::string bare = good.substr(good.find(':') + 1);

  struct Case {
    const char* what;
    const char* file;
    std::string signature;
    std::string version;
    std::string key;
    PackageCheck expect;
  };
  // Compare these pairs. A 1.0.0 signature under its own prefix gives version_mismatch. The same
  // signature relabelled "9.9.9:" gives mismatch, so the version is read from the prefix and is
  // also covered by the signature. An empty key is key_missing, while the 88-character secret key
  // offered as a public key is key_malformed. Trailing blanks make the signature malformed rather
  // than being trimmed. An absent file is unreadable even when all other inputs are good.
  const std::vector<Case> cases = {
      {"good", "quillet.zip", good, "9.9.9", maker.public_key, PackageCheck::ok},
      {"one byte flipped", "flipped.zip", good, "9.9.9", maker.public_key, PackageCheck::mismatch},
      {"signed by another key", "quillet.zip", by_other, "9.9.9", maker.public_key, PackageCheck::mismatch},
      {"checked with another key", "quillet.zip", good, "9.9.9", other.public_key, PackageCheck::mismatch},
      {"signed for an older version", "quillet.zip", older, "9.9.9", maker.public_key,
       PackageCheck::version_mismatch},
      {"a version put in front of another's signature", "quillet.zip", "9.9.9:" + older.substr(6), "9.9.9",
       maker.public_key, PackageCheck::mismatch},
      {"no signature", "quillet.zip", "", "9.9.9", maker.public_key, PackageCheck::signature_missing},
      {"a bare signature without its version", "quillet.zip", bare, "9.9.9", maker.public_key,
       PackageCheck::signature_malformed},
      {"an empty signed version", "quillet.zip", ":" + bare, "", maker.public_key,
       PackageCheck::signature_malformed},
      {"signature not base64", "quillet.zip", "9.9.9:%%%%" + bare.substr(4), "9.9.9", maker.public_key,
       PackageCheck::signature_malformed},
      {"signature too short", "quillet.zip", "9.9.9:" + maker.public_key, "9.9.9", maker.public_key,
       PackageCheck::signature_malformed},
      {"signature with a blank", "quillet.zip", good + " ", "9.9.9", maker.public_key,
       PackageCheck::signature_malformed},
      {"key unset", "quillet.zip", good, "9.9.9", "", PackageCheck::key_missing},
      {"key of the wrong length", "quillet.zip", good, "9.9.9", maker.secret_key,
       PackageCheck::key_malformed},
      {"key not base64", "quillet.zip", good, "9.9.9", "not-a-key", PackageCheck::key_malformed},
      {"file missing", "absent.zip", good, "9.9.9", maker.public_key, PackageCheck::unreadable},
  };
  for (const Case& c : cases) {
    // The sentinel shows whether verify_package_file wrote the file bytes into the out parameter.
    std::string checked = "untouched";
    const auto result =
        ps::verify_package_file(kDomain, dir / c.file, c.signature, c.version, c.key, &checked);
    EXPECT_EQ(result.status, c.expect) << c.what << ": " << result.error;
    if (c.expect == PackageCheck::ok) {
      EXPECT_EQ(checked, bytes) << c.what;
      EXPECT_TRUE(result.error.empty());
    } else {
      EXPECT_EQ(checked, "untouched") << c.what << ": failed bytes are not handed out";
      EXPECT_FALSE(result.error.empty()) << c.what;
      // No error text may contain the maker's secret key, including the case that passes the
      // secret key as the public key.
      EXPECT_EQ(result.error.find(maker.secret_key), std::string::npos);
    }
  }
  // verify_package checks bytes held in memory. A replayed older signature is refused for
  // "version", and the error names both the signed version and the wanted one.
  const auto replayed = ps::verify_package(kDomain, bytes, older, "9.9.9", maker.public_key);
  EXPECT_EQ(ps::refusal_reason(replayed.status), "version");
  EXPECT_NE(replayed.error.find("signed for version 1.0.0, the update names 9.9.9"), std::string::npos)
      << replayed.error;
  EXPECT_EQ(ps::refusal_reason(ps::PackageCheck::mismatch), "signature");
}

// The last argument, 1024, is the size limit. The signature is valid for the 2048 bytes, so size
// is the only cause of the refusal. The error names the file, and a null out pointer is accepted.
TEST(PackageSignature, AFileAboveTheLimitIsNotRead) {
  TempFolder dir;
  tolvane_test::write_file(dir / "big.zip", std::string(2048, 'x'));
  const auto keys = ps::make_package_key_pair();
  const auto result = ps::verify_package_file(
      kDomain, dir / "big.zip", *ps::sign_package(kDomain, std::string(2048, 'x'), "1", keys.secret_key), "1",
      keys.public_key, nullptr, 1024);
  EXPECT_EQ(result.status, PackageCheck::too_large);
  EXPECT_EQ(ps::refusal_reason(result.status), "size");
  EXPECT_NE(result.error.find("big.zip"), std::string::npos);
}

// The same key, bytes and version fail under kDomain and pass under the domain they were signed
// for.
TEST(PackageSignature, ASignatureHoldsOnlyUnderItsOwnDomain) {
  const auto maker = ps::make_package_key_pair();
  const std::string text = *ps::sign_package("another program's packages", "zip", "9.9.9", maker.secret_key);
  EXPECT_EQ(ps::verify_package(kDomain, "zip", text, "9.9.9", maker.public_key).status,
            PackageCheck::mismatch);
  EXPECT_TRUE(ps::verify_package("another program's packages", "zip", text, "9.9.9", maker.public_key).ok());
}

}  // namespace
