#include "platform/package/package_signature.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

namespace ps = platform::system;
using ps::PackageCheck;
using tolvane_test::TempFolder;

TEST(PackageSignature, KeyPairsAreFreshAndTheirPublicHalfIsDerivable) {
  const auto a = ps::make_package_key_pair();
  const auto b = ps::make_package_key_pair();
  EXPECT_NE(a.public_key, b.public_key);
  EXPECT_EQ(a.public_key.size(), 44u);  // base64 of 32 bytes
  EXPECT_EQ(a.secret_key.size(), 88u);  // base64 of 64 bytes
  EXPECT_EQ(ps::package_public_key(a.secret_key), a.public_key);
  EXPECT_FALSE(ps::package_public_key(a.public_key)) << "a public key is no secret key";
  std::string error;
  EXPECT_FALSE(ps::sign_package("zip", "not a key", &error));
  EXPECT_NE(error.find("secret key"), std::string::npos);
}

TEST(PackageSignature, OnlyTheMakersSignatureOverTheExactBytesPasses) {
  TempFolder dir;
  const std::string bytes = std::string("PK\3\4 package bytes \0 with a zero", 33);
  tolvane_test::write_file(dir / "quillet.zip", bytes);
  const auto maker = ps::make_package_key_pair();
  const auto other = ps::make_package_key_pair();
  const std::string good = *ps::sign_package(bytes, maker.secret_key);
  std::string flipped_bytes = bytes;
  flipped_bytes[5] ^= 1;
  tolvane_test::write_file(dir / "flipped.zip", flipped_bytes);
  const std::string by_other = *ps::sign_package(bytes, other.secret_key);

  struct Case {
    const char* what;
    const char* file;
    std::string signature;
    std::string key;
    PackageCheck expect;
  };
  const std::vector<Case> cases = {
      {"good", "quillet.zip", good, maker.public_key, PackageCheck::ok},
      {"one byte flipped", "flipped.zip", good, maker.public_key, PackageCheck::mismatch},
      {"signed by another key", "quillet.zip", by_other, maker.public_key, PackageCheck::mismatch},
      {"checked with another key", "quillet.zip", good, other.public_key, PackageCheck::mismatch},
      {"no signature", "quillet.zip", "", maker.public_key, PackageCheck::signature_missing},
      {"signature not base64", "quillet.zip", "%%%%" + good.substr(4), maker.public_key,
       PackageCheck::signature_malformed},
      {"signature too short", "quillet.zip", maker.public_key, maker.public_key,
       PackageCheck::signature_malformed},
      {"signature with a blank", "quillet.zip", good + " ", maker.public_key,
       PackageCheck::signature_malformed},
      {"key unset", "quillet.zip", good, "", PackageCheck::key_missing},
      {"key of the wrong length", "quillet.zip", good, maker.secret_key, PackageCheck::key_malformed},
      {"key not base64", "quillet.zip", good, "not-a-key", PackageCheck::key_malformed},
      {"file missing", "absent.zip", good, maker.public_key, PackageCheck::unreadable},
  };
  for (const Case& c : cases) {
    std::string checked = "untouched";
    const auto result = ps::verify_package_file(dir / c.file, c.signature, c.key, &checked);
    EXPECT_EQ(result.status, c.expect) << c.what << ": " << result.error;
    if (c.expect == PackageCheck::ok) {
      EXPECT_EQ(checked, bytes) << c.what;
      EXPECT_TRUE(result.error.empty());
    } else {
      EXPECT_EQ(checked, "untouched") << c.what << ": failed bytes are not handed out";
      EXPECT_FALSE(result.error.empty()) << c.what;
      EXPECT_EQ(result.error.find(maker.secret_key), std::string::npos);
    }
  }
}

TEST(PackageSignature, AFileAboveTheLimitIsNotRead) {
  TempFolder dir;
  tolvane_test::write_file(dir / "big.zip", std::string(2048, 'x'));
  const auto keys = ps::make_package_key_pair();
  const auto result =
      ps::verify_package_file(dir / "big.zip", *ps::sign_package(std::string(2048, 'x'), keys.secret_key),
                              keys.public_key, nullptr, 1024);
  EXPECT_EQ(result.status, PackageCheck::too_large);
  EXPECT_NE(result.error.find("big.zip"), std::string::npos);
}

}  // namespace
