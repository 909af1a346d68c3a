/*
 * Turns a control message's text into a SimControl. The text is split on whitespace and must match
 * one of the three command shapes exactly, so a missing or extra word makes it no command.
 */
#include "tools/terminal-sim/sim_control.h"

#include <charconv>
#include <sstream>

namespace terminal_sim {
namespace {

// Accepts only a whole, non-negative decimal number: "7" passes, while "7x", "-1" and "" fail.
bool to_int(const std::string& text, int& out) {
  auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), out);
  return err == std::errc() && end == text.data() + text.size() && out >= 0;
}

}  // namespace

std::optional<SimControl> parse_control(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  if (words.empty()) return std::nullopt;
  SimControl c;
  // "set" needs exactly seven words: the command, the row and five cell texts. The cells are
  // copied as given, without any check that they are prices.
  if (words[0] == "set" && words.size() == 7 && to_int(words[1], c.row)) {
    c.kind = SimControl::Kind::set_row;
    c.cells.assign(words.begin() + 2, words.end());
    return c;
  }
  if (words[0] == "list" && words.size() == 2 && (words[1] == "off" || words[1] == "on")) {
    c.kind = words[1] == "off" ? SimControl::Kind::list_off : SimControl::Kind::list_on;
    return c;
  }
  if (words[0] == "hang" && words.size() == 2 && to_int(words[1], c.ms)) {
    c.kind = SimControl::Kind::hang;
    return c;
  }
  return std::nullopt;
}

}  // namespace terminal_sim
