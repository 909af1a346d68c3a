/*
 * Checks Md5HexOfText against the RFC 1321 test suite, against OpenSSL's EVP MD5 for random inputs
 * of every length up to 200 bytes, and on bytes that include NUL and values above 127.
 */
#include "client/session/md5.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <string>

namespace tolvane::session {
namespace {

// Hashes with OpenSSL and writes each digest byte as two lowercase hex digits, high nibble first,
// so byte 0xa5 gives "a5" and the 16 MD5 bytes give 32 characters.
std::string ReferenceMd5(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < size; ++i) {
    hex.push_back(kHex[digest[i] >> 4]);
    hex.push_back(kHex[digest[i] & 0x0f]);
  }
  return hex;
}

TEST(Md5HexOfText, GivesTheDigestsOfTheRfcTestSuite) {
  const struct {
    const char* text;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : cases) EXPECT_EQ(Md5HexOfText(c.text), c.digest) << '"' << c.text << '"';
}

TEST(Md5HexOfText, AgreesWithOpenSslAcrossBlockBoundaries) {
  // A fixed seed makes every run draw the same bytes, so a failing length can be repeated.
  std::mt19937 random(20240601);
  std::uniform_int_distribution<int> byte(0, 255);
  // Lengths 0 to 200 cross the 64-byte blocks several times and the 56-byte point where the length
  // field no longer fits and padding needs another block.
  for (std::size_t length = 0; length <= 200; ++length) {
    for (int round = 0; round < 3; ++round) {
      std::string bytes;
      for (std::size_t i = 0; i < length; ++i) bytes.push_back(static_cast<char>(byte(random)));
      ASSERT_EQ(Md5HexOfText(bytes), ReferenceMd5(bytes)) << "length " << length;
    }
  }
}

TEST(Md5HexOfText, DigestsBytesAsGivenIncludingNulAndHighBytes) {
  // Bytes above 127 have to be hashed as they are, with no change of encoding.
  const std::string gbk_password = "\xc3\xdc\xc2\xeb";  // a GBK-encoded password
  EXPECT_EQ(Md5HexOfText(gbk_password), ReferenceMd5(gbk_password));
  // The length is given so that the string keeps its NUL; the digest must cover all three bytes
  // and so differ from that of "a".
  const std::string with_nul("a\0b", 3);
  EXPECT_EQ(Md5HexOfText(with_nul), ReferenceMd5(with_nul));
  EXPECT_NE(Md5HexOfText(with_nul), Md5HexOfText("a"));
}

}  // namespace
}  // namespace tolvane::session
