#include "tools/demo-web/server_options.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace tools::demo_web {

std::string server_usage() {
  return "usage: demo-web [--port N] [--data DIR] [--package PATH [--announce-version X] [--sign-key FILE]]\n"
         "                [--fail PATH]... [--stall PATH]... [--cut PATH]... [--quit-after SECONDS]\n";
}

ServerOptions parse_server_options(const std::vector<std::string>& args) {
  ServerOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw std::invalid_argument(name + " needs a value");
      return args[++i];
    };
    auto path = [&]() {
      const std::string& p = value();
      if (p.empty() || p[0] != '/') throw std::invalid_argument(name + ": the path must start with '/': " + p);
      return p;
    };
    if (name == "--port") {
      const std::string& v = value();
      int port = -1;
      const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), port);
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
      if (options.announce_version.empty() || options.announce_version.size() > 19) {
        throw std::invalid_argument("--announce-version: the version must be 1 to 19 characters");
      }
    } else if (name == "--sign-key") {
      options.sign_key = value();
      if (options.sign_key.empty()) throw std::invalid_argument("--sign-key needs a file");
    } else if (name == "--fail") {
      options.fail_paths.insert(path());
    } else if (name == "--stall") {
      options.stall_paths.insert(path());
    } else if (name == "--cut") {
      options.cut_paths.insert(path());
    } else if (name == "--quit-after") {
      const std::string& v = value();
      double seconds = 0;
      const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seconds);
      if (ec != std::errc() || end != v.data() + v.size() || !(seconds > 0) || !std::isfinite(seconds)) {
        throw std::invalid_argument("--quit-after: not a positive number of seconds: " + v);
      }
      options.quit_after_seconds = seconds;
    } else {
      throw std::invalid_argument("unknown option: " + name);
    }
  }
  if (!options.announce_version.empty() && options.package.empty()) {
    throw std::invalid_argument("--announce-version needs --package: a new version must come with a package");
  }
  if (!options.sign_key.empty() && options.package.empty()) {
    throw std::invalid_argument("--sign-key needs --package: there is nothing to sign");
  }
  return options;
}

}  // namespace tools::demo_web
