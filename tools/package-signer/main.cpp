// package-signer: the maker's side of the package signatures.
//
//   package-signer keygen SECRET_FILE        makes a key pair: the secret key
//                                            goes into SECRET_FILE (mode 0600,
//                                            never replaced), the public key
//                                            (for hosts.ini [Update]
//                                            PackageKey) to stdout
//   package-signer public SECRET_FILE        prints the public key
//   package-signer sign SECRET_FILE VERSION PACKAGE
//                                            prints the signature of PACKAGE
//                                            as VERSION, in the form the
//                                            descriptor's PackageSign takes
//                                            ("VERSION:BASE64")
//   package-signer verify PUBLIC_KEY SIGNATURE VERSION PACKAGE
//                                            exit 0 when the signature holds
//                                            for that version, 1 with the
//                                            reason on stderr
// Exit 2 on a usage error. The secret key is never printed.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/package/package_signature.h"

namespace {

namespace ps = platform::system;

// The text the client's packages are signed under.
constexpr std::string_view kPackageSignatureDomain = "Tolvane update package signature 1";

int usage() {
  std::cerr << "usage: package-signer keygen SECRET_FILE\n"
               "       package-signer public SECRET_FILE\n"
               "       package-signer sign SECRET_FILE VERSION PACKAGE\n"
               "       package-signer verify PUBLIC_KEY SIGNATURE VERSION PACKAGE\n";
  return 2;
}

int fail(const std::string& error) {
  std::cerr << "package-signer: " << error << '\n';
  return 1;
}

int run(const std::vector<std::string>& args) {
  if (args.empty()) return usage();
  const std::string& verb = args[0];
  std::string error;
  if (verb == "keygen" && args.size() == 2) {
    const auto keys = ps::make_package_key_pair();
    if (!ps::write_package_secret_key_file(args[1], keys.secret_key, &error)) return fail(error);
    std::cout << keys.public_key << '\n';
    return 0;
  }
  if (verb == "public" && args.size() == 2) {
    const auto secret = ps::read_package_secret_key_file(args[1], &error);
    if (!secret) return fail(error);
    std::cout << *ps::package_public_key(*secret) << '\n';
    return 0;
  }
  if (verb == "sign" && args.size() == 4) {
    const auto secret = ps::read_package_secret_key_file(args[1], &error);
    if (!secret) return fail(error);
    std::ifstream in(args[3], std::ios::binary);
    if (!in) return fail("cannot read " + args[3]);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto signature = ps::sign_package(kPackageSignatureDomain, bytes, args[2], *secret, &error);
    if (!signature) return fail(error);
    std::cout << *signature << '\n';
    return 0;
  }
  if (verb == "verify" && args.size() == 5) {
    const auto result = ps::verify_package_file(kPackageSignatureDomain, args[4], args[2], args[3], args[1]);
    if (!result.ok()) return fail(result.error);
    return 0;
  }
  return usage();
}

}  // namespace

int main(int argc, char** argv) { return run(std::vector<std::string>(argv + 1, argv + argc)); }
