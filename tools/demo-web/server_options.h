#pragma once
// Command-line options of the demo web server.
//
//   --port N                 port on 127.0.0.1 (0 picks a free one)
//   --data DIR               demo data folder
//   --package PATH           folder or file served as the update package
//   --announce-version X     the descriptor names X (needs --package)
//   --sign-key FILE          sign the package with the secret key in FILE
//                            (package-signer keygen) as the version the
//                            descriptor names; the descriptor then carries
//                            the signature (needs --package)
//   --signed-version X       sign it as version X instead, as an older
//                            package replayed with its own signature
//                            (needs --sign-key)
//   --fail PATH              answer PATH with 404 (repeatable)
//   --stall PATH             accept PATH and send nothing (repeatable)
//   --cut PATH               announce the full length, send half, close (repeatable)
//   --cut-once PATH          cut the first answer of PATH so, send the later ones whole
//                            (repeatable)
//   --quit-after SECONDS     stop by itself after that time
//   --calendar-start HH:MM   today's releases fall at HH:MM (Beijing) plus
//                            their offsets, past midnight if need be

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tools::demo_web {

inline constexpr int default_port = 18080;

struct ServerOptions {
  int port = default_port;
  std::string data_folder;  // empty: the default beside the program
  std::string package;      // empty: no package
  std::string announce_version;
  std::string sign_key;  // secret key file; empty: the package is not signed
  std::string signed_version;  // empty: the announced version
  std::set<std::string> fail_paths, stall_paths, cut_paths, cut_once_paths;
  std::optional<double> quit_after_seconds;
  std::optional<int> calendar_start_minute;  // minute of the Beijing day
};

// Throws std::invalid_argument with a message that names the bad option.
ServerOptions parse_server_options(const std::vector<std::string>& args);

std::string server_usage();

}  // namespace tools::demo_web
