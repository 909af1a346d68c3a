/*
 * Turns the command-line words into Options and reads a script file into timed commands.
 * ParseOptions walks the arguments once, so a later option overrides an earlier one, and it throws
 * on the first bad or unknown option. LoadScript skips blank and # lines and throws naming the
 * file and line.
 */
#include "tools/login-server/options.h"

#include <fstream>
#include <stdexcept>

#include "platform/text/number_parse.h"

namespace tolvane::login_server {
namespace {

// Accepts only text that parse_double consumes whole and that lies in [0, 1e7]: "1.5" gives 1.5,
// while "1.5s" or "-1" throw.
double ReadSeconds(const std::string& option, const std::string& text) {
  const auto parsed = platform::text::parse_double(text);
  if (!parsed.ok || parsed.used != text.size() || parsed.value < 0 || parsed.value > 1e7) {
    throw std::invalid_argument(option + " needs a number of seconds, not \"" + text + "\"");
  }
  return parsed.value;
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& args, const std::filesystem::path& executable_dir) {
  Options options;
  // Set before the loop so that a later --accounts replaces it.
  options.accounts = executable_dir / "accounts.txt";
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next word as this option's value by advancing i, so the loop skips that word;
    // throws when the option is the last word.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw std::invalid_argument(arg + " needs a value");
      return args[++i];
    };
    if (arg == "--port") {
      const std::string& text = value();
      const auto parsed = platform::text::parse_int(text);
      // The whole text must be an integer from 0 to 65535; 0 is accepted.
      if (!parsed.ok || parsed.used != text.size() || parsed.value < 0 || parsed.value > 65535) {
        throw std::invalid_argument("--port needs a port number, not \"" + text + "\"");
      }
      options.port = static_cast<int>(parsed.value);
    } else if (arg == "--bind") {
      options.bind_address = value();
    } else if (arg == "--accounts") {
      options.accounts = value();
    } else if (arg == "--heartbeat") {
      options.heartbeat_seconds = ReadSeconds(arg, value());
    } else if (arg == "--script") {
      options.script = value();
    } else if (arg == "--drop-after") {
      options.drop_after_seconds = ReadSeconds(arg, value());
    } else if (arg == "--split-sends") {
      options.split_sends = true;
    } else if (arg == "--coalesce-sends") {
      options.coalesce_sends = true;
    } else if (arg == "--quit-after") {
      options.quit_after_seconds = ReadSeconds(arg, value());
    } else {
      throw std::invalid_argument("unknown option \"" + arg + "\"");
    }
  }
  return options;
}

std::vector<ScriptLine> LoadScript(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open script " + path.string());
  std::vector<ScriptLine> lines;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // Drops a trailing CR so files with CRLF line ends parse the same as LF files.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const std::size_t space = line.find(' ');
    const auto at = platform::text::parse_double(line.substr(0, space));
    // The number must fill exactly the text before the first space: "2.5 push chat" gives 2.5 and
    // "push chat". A line with no space throws before the number is looked at.
    if (space == std::string::npos || !at.ok || at.used != space || at.value < 0) {
      throw std::runtime_error(path.string() + ":" + std::to_string(number) + ": expected \"SECONDS COMMAND\"");
    }
    lines.push_back({at.value, line.substr(space + 1)});
  }
  return lines;
}

}  // namespace tolvane::login_server
