/*
 * Parses the simulator's command line into SimOptions in one pass, then builds the window title.
 * An explicit title wins. Otherwise the account number goes into one of two default titles, chosen
 * by --no-dash. The first bad or unknown argument ends parsing, and the reason is prefixed with
 * the tool's name.
 */
#include "tools/terminal-sim/sim_options.h"

#include <charconv>

namespace terminal_sim {
namespace {

// Writes out only when the whole text is a decimal number of at least min. A failed parse
// therefore leaves the previous value, such as the default tick of 500.
bool to_int(const std::string& text, int min, int& out) {
  int v = 0;
  auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (err != std::errc() || end != text.data() + text.size() || v < min) return false;
  out = v;
  return true;
}

}  // namespace

std::optional<SimOptions> parse_options(const std::vector<std::string>& args, std::string* error) {
  SimOptions o;
  std::optional<std::string> title;
  bool no_dash = false;
  std::string account = "12345678";
  auto fail = [&](const std::string& why) -> std::optional<SimOptions> {
    if (error) *error = "terminal-sim: " + why;
    return std::nullopt;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Guards the args[++i] reads below. An option that needs a value but comes last fails here
    // instead of reading past the end.
    bool has_value = i + 1 < args.size();
    int n = 0;
    if (a == "--no-dash") {
      no_dash = true;
    } else if (a == "--no-list") {
      o.no_list = true;
    } else if (!has_value && (a == "--title" || a == "--account" || a == "--rows" || a == "--rows-file" ||
                              a == "--tick-ms" || a == "--quit-after")) {
      return fail(a + " needs a value");
    } else if (a == "--title") {
      title = args[++i];
    } else if (a == "--account") {
      account = args[++i];
    } else if (a == "--rows-file") {
      o.rows_file = args[++i];
    } else if (a == "--rows") {
      // The count goes through n, so rows stays unset (all rows kept) unless a valid count is
      // given. A count of 0 is accepted.
      if (!to_int(args[++i], 0, n)) return fail("bad row count " + args[i]);
      o.rows = n;
    } else if (a == "--tick-ms") {
      if (!to_int(args[++i], 0, o.tick_ms)) return fail("bad period " + args[i]);
    } else if (a == "--quit-after") {
      if (!to_int(args[++i], 0, o.quit_after_s)) return fail("bad time " + args[i]);
    } else {
      return fail("unknown argument " + a);
    }
  }
  // The title is built only after every argument is read. So a --title anywhere overrides the
  // default, and an --account after --no-dash still reaches the title.
  if (title) {
    o.title = *title;
  } else if (no_dash) {
    o.title = "Broker Demo " + account + " Demo Account [EURUSD,H1]";
  } else {
    o.title = "Broker Demo - " + account + ": Demo Account - [EURUSD,H1]";
  }
  return o;
}

}  // namespace terminal_sim
