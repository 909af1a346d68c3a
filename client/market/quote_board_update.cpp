/*
 * Computes the label texts, PopPrice texts and change flags for the eight board rows from the rate
 * table and what each row shows now. UpdateBoardFromRates picks each row's record through the
 * setup and handles first display, an unchanged bid and a changed bid. SplitBid, Quote and
 * Placeholders build the PopPrice texts.
 */
#include "client/market/quote_board_update.h"

#include "client/market/number_text.h"
#include "platform/text/gbk.h"
#include "platform/text/utf8.h"

namespace tolvane::market {
namespace {

constexpr std::string_view kConnecting = "连接中";
constexpr std::string_view kUpdatingShort = "更新...";
constexpr std::string_view kUpdating = "更新中";

// Length as the board measures texts: bytes in the 8-bit code page.
std::size_t Length(std::string_view text) { return platform::text::gbk_length(text); }

PopPriceTexts Placeholders(std::optional<std::string> rates) {
  PopPriceTexts t;
  t.Rates = std::move(rates);
  // Placeholders stand in for the quote while the symbol or bid is not shown; the empty SmallPrice
  // clears the last-digit text.
  t.Price = kUpdating;
  t.SmallPrice = "";
  t.HighPrice = kUpdatingShort;
  t.LowPrice = kUpdatingShort;
  return t;
}

PopPriceTexts Quote(const RateRecord& r, bool five_digit_prices) {
  PopPriceTexts t;
  SplitPrice split = SplitBid(r.Bid, five_digit_prices);
  t.Rates = r.Symbol;
  t.Price = std::move(split.Price);
  t.SmallPrice = std::move(split.SmallPrice);
  t.HighPrice = r.High;
  t.LowPrice = r.Low;
  return t;
}

}  // namespace

SplitPrice SplitBid(std::string_view bid, bool five_digit_prices) {
  if (bid.empty()) return {};
  if (!five_digit_prices) return {std::string(bid), ""};
  // Example: with five-digit prices, "1.23456" gives Price "1.2345" and SmallPrice "6". A
  // multibyte last character stays whole.
  const std::size_t last = platform::text::last_character_start(bid);
  return {std::string(bid.substr(0, last)), std::string(bid.substr(last))};
}

BoardUpdate UpdateBoardFromRates(RateTable& rates, const RateSetup& setup, QuoteBoardState& rows,
                                 const BoardShown& shown, bool five_digit_prices) {
  BoardUpdate update;
  for (int r = 0; r < kBoardRowCount; ++r) {
    BoardRowUpdate& out = update.Rows[r];
    QuoteBoardRowState& row = rows[r];
    const int index = setup[r];
    if (index < 0 || index >= static_cast<int>(rates.size())) {
      out.Action = BoardRowAction::kNoRecord;
      continue;
    }
    RateRecord& rate = rates[static_cast<std::size_t>(index)];

    if (row.Direction == kRowNotShown) {
      // Only 1 or -1 is kept from the record, and anything else becomes 0, which also moves the
      // row off kRowNotShown.
      row.Direction = (rate.Direction == 1 || rate.Direction == -1) ? rate.Direction : 0;
      out.Action = BoardRowAction::kFirstDisplay;
      out.Name = rate.Symbol;
      out.Bid = rate.Bid;
      out.High = rate.High;
      out.Low = rate.Low;
      // A symbol over 10 GBK bytes gets the connecting placeholder and no alert currency text.
      if (Length(rate.Symbol) > 10) {
        out.PopPrice = Placeholders(std::string(kConnecting));
      } else {
        out.PopPrice = Quote(rate, five_digit_prices);
        out.AlertCurrencyText = rate.Symbol;
      }
      continue;
    }

    if (shown[r].BidLabel == rate.Bid) continue;

    const float before = ReadPrice(shown[r].BidLabel).value_or(0.0f);
    const float after = ReadPrice(rate.Bid).value_or(0.0f);
    // Equal values count as falling: old "1.10" and new "1.1" differ byte for byte but both read
    // 1.1, giving -1. Old "abc" reads 0, so a new "0.5" gives 1.
    rate.Direction = after > before ? 1 : -1;
    row.Changed = true;
    row.Direction = rate.Direction;
    update.AnyChanged = true;
    out.Action = BoardRowAction::kChanged;
    out.Bid = rate.Bid;
    out.High = rate.High;
    out.Low = rate.Low;
    if (shown[r].TileEnabled) {
      const std::size_t n = Length(rate.Bid);
      // A bid under 3 or over 10 bytes gets placeholders that keep the window's symbol. A disabled
      // tile leaves the window alone.
      out.PopPrice = (n < 3 || n > 10) ? Placeholders(std::nullopt) : Quote(rate, five_digit_prices);
    }
  }
  return update;
}

}  // namespace tolvane::market
