#pragma once
// The quote-board update after the rates were read from the delayed-quote
// file, computed without windows: the caller passes what the board shows
// now and applies the result to its labels, PopPrice windows, timer and
// messages.
//
// Per row r, with R the rate record RateSetup[r]:
// - not shown yet (Direction -2): first display in grey, no message;
// - shown, bid label text equal to R.Bid (byte for byte): nothing;
// - shown, different: a change. R.Direction and the row's Direction become
//   1 when the new bid is greater than the old one ("%f", single precision;
//   a text that is not a number counts as 0), -1 otherwise.
//
// When any row changed the caller clears QuotesIdle, posts
// WM_BOARD_ROW_CHANGED (wParam r) for each changed row in row order, and
// (re)starts IDT_PRICE_HIGHLIGHT with kPriceHighlightMs once.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "client/market/rate_setup.h"
#include "client/market/rate_table.h"

namespace tolvane::market {

inline constexpr int kRowNotShown = -2;
inline constexpr std::uint32_t kFirstDisplayColour = 0xFF707070;  // opaque grey
inline constexpr int kPriceHighlightTimerId = 11;
inline constexpr int kPriceHighlightMs = 500;

// The window-free part of a quote-board row.
struct QuoteBoardRowState {
  int Direction = kRowNotShown;  // -2 nothing shown yet, 1 up, -1 down, 0 unknown
  bool Changed = false;          // the bid label carries the change highlight
};
using QuoteBoardState = std::array<QuoteBoardRowState, kBoardRowCount>;

// What a row shows now, read from its controls.
struct BoardRowShown {
  std::string BidLabel;      // current text of the row's BidLabel
  bool TileEnabled = true;   // the kit's enabled state of the row's TileOption
};
using BoardShown = std::array<BoardRowShown, kBoardRowCount>;

// Texts for a PopPrice window; Rates or SmallPrice nothing means "keep its
// text".
struct PopPriceTexts {
  std::optional<std::string> Rates;
  std::string Price;
  std::optional<std::string> SmallPrice;
  std::string HighPrice;
  std::string LowPrice;
};

enum class BoardRowAction {
  kNone,          // nothing to do
  kFirstDisplay,  // write all four labels in kFirstDisplayColour
  kChanged,       // write Bid, High, Low (NameLabel keeps its text)
  kNoRecord,      // RateSetup[r] outside 0-17: write all four labels empty
};

struct BoardRowUpdate {
  BoardRowAction Action = BoardRowAction::kNone;
  std::string Name;
  std::string Bid;
  std::string High;
  std::string Low;
  std::optional<PopPriceTexts> PopPrice;         // nothing: the window is left alone
  std::optional<std::string> AlertCurrencyText;  // text for item r of PopImportant's Currency
};

struct BoardUpdate {
  std::array<BoardRowUpdate, kBoardRowCount> Rows;
  bool AnyChanged = false;
};

// The PopPrice split of a bid: Price without the last character and
// SmallPrice the last one when five_digit_prices, else the whole bid and
// nothing. An empty bid gives two empty texts.
struct SplitPrice {
  std::string Price;
  std::string SmallPrice;
};
SplitPrice SplitBid(std::string_view bid, bool five_digit_prices);

// Updates rows and the rate records' Direction; returns what to show.
BoardUpdate UpdateBoardFromRates(RateTable& rates, const RateSetup& setup, QuoteBoardState& rows,
                                 const BoardShown& shown, bool five_digit_prices);

}  // namespace tolvane::market
