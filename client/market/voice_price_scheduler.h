#pragma once
// The spoken prices of the alert-and-settings window (its timer 16, every
// second), without windows. Each board row has a voice row that the board
// keeps up to date (symbol, current bid, live); the scheduler decides when
// a row is announced and composes its text, and answers the rows to speak.
//
// - By time (row 0's ByPoints off): the tick counter runs 1 ... minutes × 60
//   and then 0, so a timed announcement comes every minutes × 60 + 1
//   seconds; on that tick every live row is announced.
// - By points: a live row is announced on any tick when its price has moved
//   more than the point step since its last announcement.
// - A row's first price only becomes its base; a move of 200 points or more
//   is not announced and keeps the base. Points are in the row's decimals
//   (the symbol's, where 4 becomes 2 for prices with two or more digits
//   before the point), computed in single precision one operation at a time
//   and spoken truncated: "欧美,1.3126,上涨,5点" (the name only when the row's
//   name option is selected). A price that did not rise is spoken "下跌".
// - Only live rows with a text are spoken, and only when their voice option
//   is selected; with spoken prices off the announcements are dropped.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "client/market/rate_setup.h"

namespace tolvane::market {

inline constexpr float kVoiceMoveLimit = 200.0f;

// The part of a voice row the scheduler keeps.
struct VoiceRowState {
  std::string Symbol;
  std::string Direction;  // "上涨" / "下跌" with each announcement
  std::string CurrentPrice = "0";
  std::string BasePrice = "0";
  std::string DisplayName;
  bool Announce = false;
  std::string SpokenText;
  bool ByPoints = true;
  bool Live = false;
};

// What the window shows for a row at this tick.
struct VoiceRowShown {
  bool VoiceSelected = false;  // CheckV<n>
  bool NameSelected = false;   // CheckName<n>
  std::string BoardBid;        // the board row's BidLabel text
};

// The display name and decimals of a symbol (the settings window's lookup,
// which keeps its decimals from call to call).
struct SymbolNaming {
  std::string Name;
  int Decimals = 4;
};
using SymbolNamingFn = std::function<SymbolNaming(std::string_view symbol)>;

struct VoiceTickInput {
  int& VoiceTick;
  int PointStep = 5;
  int MinuteStep = 1;
  bool VoiceKey = false;  // spoken prices on
  std::array<VoiceRowShown, kBoardRowCount> Shown;
  SymbolNamingFn Namer;
};

struct VoiceAnnouncement {
  int Row = 0;
  std::string Text;
};

// One tick; the rows to speak, in row order.
std::vector<VoiceAnnouncement> VoicePriceTick(std::array<VoiceRowState*, kBoardRowCount> rows,
                                              const VoiceTickInput& input);

// The decimals a move is counted in.
int VoiceDecimals(int symbol_decimals, std::string_view current_price);

}  // namespace tolvane::market
