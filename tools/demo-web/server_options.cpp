/*
 * Parses the arguments in one pass into ServerOptions, checking each value as it is read. It then
 * checks the options that depend on one another. Every error throws std::invalid_argument naming
 * the option. A repeated single-value option keeps its last value, while path options go into
 * sets, so repeats merge.
 */
#include "tools/demo-web/server_options.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace tools::demo_web {

std::string server_usage() {
  return "usage: demo-web [--port N] [--data DIR]\n"
         "                [--package PATH [--announce-version X] [--sign-key FILE [--signed-version X]]]\n"
         "                [--fail PATH]... [--stall PATH]... [--cut PATH]... [--cut-once PATH]...\n"
         "                [--quit-after SECONDS] [--calendar-start HH:MM]\n";
}

ServerOptions parse_server_options(const std::vector<std::string>& args) {
  ServerOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    // Advances i past the value, so the loop's ++i lands on the next option. An option given last
    // without a value throws.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw std::invalid_argument(name + " needs a value");
      return args[++i];
    };
    auto path = [&]() {
      const std::string& p = value();
      // Fault paths are request paths, so they must start with '/'.
      if (p.empty() || p[0] != '/') throw std::invalid_argument(name + ": the path must start with '/': " + p);
      return p;
    };
    if (name == "--port") {
      const std::string& v = value();
      int port = -1;
      const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), port);
      // from_chars must consume the whole text: "80x" is rejected, "-1" parses but fails the
      // range, and a leading '+' does not parse.
      if (ec != std::errc() || end != v.data() + v.size() || port < 0 || port > 65535) {
        throw std::invalid_argument("--port: not a port number: " + v);
      }
      options.port = port;
    } else if (name == "--data") {
      options.data_folder = value();
    } else if (name == "--package") {
      options.package = value();
    } else if (name == "--announce-version") {
      options.announce_version = value();
      // The announced version must be 1 to 19 characters.
      if (options.announce_version.empty() || options.announce_version.size() > 19) {
        throw std::invalid_argument("--announce-version: the version must be 1 to 19 characters");
      }
    } else if (name == "--sign-key") {
      options.sign_key = value();
      if (options.sign_key.empty()) throw std::invalid_argument("--sign-key needs a file");
    } else if (name == "--signed-version") {
      options.signed_version = value();
      if (options.signed_version.empty()) throw std::invalid_argument("--signed-version needs a version");
    } else if (name == "--fail") {
      options.fail_paths.insert(path());
    } else if (name == "--stall") {
      options.stall_paths.insert(path());
    } else if (name == "--cut") {
      options.cut_paths.insert(path());
    } else if (name == "--cut-once") {
      options.cut_once_paths.insert(path());
    } else if (name == "--quit-after") {
      const std::string& v = value();
      double seconds = 0;
      const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seconds);
      // from_chars accepts "inf" and "nan". !(seconds > 0) rejects NaN, zero and negatives, and
      // isfinite rejects infinity.
      if (ec != std::errc() || end != v.data() + v.size() || !(seconds > 0) || !std::isfinite(seconds)) {
        throw std::invalid_argument("--quit-after: not a positive number of seconds: " + v);
      }
      options.quit_after_seconds = seconds;
    } else if (name == "--calendar-start") {
      const std::string& v = value();
      int hours = -1, minutes = -1;
      const char* end = v.data() + v.size();
      const auto h = std::from_chars(v.data(), end, hours);
      // Requires at least one digit before a ':'. Without the colon, m is h and the check below
      // fails on !colon.
      const bool colon = h.ec == std::errc() && h.ptr != v.data() && h.ptr < end && *h.ptr == ':';
      const auto m = colon ? std::from_chars(h.ptr + 1, end, minutes) : h;
      // The hours take one or two digits and the minutes exactly two, since the colon plus two
      // digits span 3. "9:30" and "09:30" both give 570, while "9:5" and "123:00" are rejected.
      if (!colon || h.ptr - v.data() > 2 || m.ec != std::errc() || m.ptr != end || m.ptr - h.ptr != 3 ||
          hours < 0 || hours > 23 || minutes < 0 || minutes > 59) {
        throw std::invalid_argument("--calendar-start: not a time of day HH:MM: " + v);
      }
      options.calendar_start_minute = hours * 60 + minutes;
    } else {
      throw std::invalid_argument("unknown option: " + name);
    }
  }
  // These checks run after the loop, so the options may come in any order on the command line.
  if (!options.announce_version.empty() && options.package.empty()) {
    throw std::invalid_argument("--announce-version needs --package: a new version must come with a package");
  }
  if (!options.sign_key.empty() && options.package.empty()) {
    throw std::invalid_argument("--sign-key needs --package: there is nothing to sign");
  }
  if (!options.signed_version.empty() && options.sign_key.empty()) {
    throw std::invalid_argument("--signed-version needs --sign-key: there is no signature");
  }
  return options;
}

}  // namespace tools::demo_web
