#pragma once
// The simulator's control message: tests send it to the terminal's main
// window (across processes, a send carries its text and returns once the
// message is handled), so a test changes the terminal at a known moment
// without polling. The text is one command:
//
//   set R SYMBOL BID ASK HIGH LOW   row R (0-based; the row count appends)
//                                   shows these texts until it next moves
//   list off | list on              closes / opens the Market Watch list
//   hang MS                         the window thread stops answering for
//                                   MS milliseconds, starting right after
//                                   this message
//
// The answer is 1 when the command was carried out, else 0.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/message.h"

namespace terminal_sim {

inline constexpr std::uint32_t kSimControl = platform::desktop::WM_USER + 700;

struct SimControl {
  enum class Kind { set_row, list_off, list_on, hang };
  Kind kind = Kind::set_row;
  int row = 0;
  std::vector<std::string> cells;  // set_row: symbol, bid, ask, high, low
  int ms = 0;                      // hang
};

// nullopt when the text is no command.
std::optional<SimControl> parse_control(std::string_view text);

}  // namespace terminal_sim
