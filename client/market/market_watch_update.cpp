/*
 * Turns one row read from the terminal's list into the updates for a quote-board row, and cuts
 * terminal titles for their choice. FirstPassRow always writes the quote, while LaterPassRow first
 * compares the read bid with the text already shown.
 */
#include "client/market/market_watch_update.h"

#include "client/market/number_text.h"
#include "platform/text/gbk.h"

namespace tolvane::market {
namespace {

constexpr std::size_t kLongestPopPriceBid = 8;

std::string LastChar(std::string_view bid) { return SplitBid(bid, true).SmallPrice; }

PopPriceTexts QuoteTexts(const MarketWatchRow& row, bool five_digit_prices) {
  PopPriceTexts t;
  t.Rates = row.Symbol;
  t.Price = SplitBid(row.Bid, five_digit_prices).Price;
  t.HighPrice = row.High;
  t.LowPrice = row.Low;
  return t;
}

}  // namespace

std::string TitleBuffer(std::string_view window_title) {
  return platform::text::cut_gbk(window_title, kTerminalTitleBytes);
}

std::string CutTerminalTitle(std::string_view window_title) {
  std::string title = TitleBuffer(window_title);
  // The cut is made after the GBK limit, so a dash past byte 256 is never found; "A - B" becomes
  // "A ".
  if (const std::size_t dash = title.find('-'); dash != std::string::npos) title.resize(dash);
  return title;
}

MarketWatchRowUpdate FirstPassRow(const MarketWatchRow& row, bool five_digit_prices) {
  MarketWatchRowUpdate u;
  u.WriteTexts = true;
  u.PopPrice = QuoteTexts(row, five_digit_prices);
  u.PopPrice->SmallPrice = LastChar(row.Bid);
  return u;
}

MarketWatchRowUpdate LaterPassRow(const MarketWatchRow& row, std::string_view shown_bid,
                                  bool five_digit_prices) {
  MarketWatchRowUpdate u;
  const std::optional<float> bid = ReadPrice(row.Bid);
  const std::optional<float> shown = ReadPrice(shown_bid);
  const float now = bid.value_or(0.0f);
  const float before = shown.value_or(0.0f);
  // Direction is set before any early return, so an unchanged or unreadable bid still reports it:
  // shown 1.2345 and read 1.2350 give 1, and an empty read bid against 1.2 gives -1.
  u.Direction = before < now ? 1 : before > now ? -1 : 0;
  if (!bid || *bid < 0.0f || (shown && *shown == *bid)) return u;

  u.WriteTexts = true;
  u.Changed = true;
  // A bid longer than kLongestPopPriceBid GBK bytes still marks the row changed but leaves
  // PopPrice unset.
  if (platform::text::gbk_length(row.Bid) <= kLongestPopPriceBid) {
    u.PopPrice = QuoteTexts(row, five_digit_prices);
    if (five_digit_prices) u.PopPrice->SmallPrice = LastChar(row.Bid);
  }
  return u;
}

}  // namespace tolvane::market
